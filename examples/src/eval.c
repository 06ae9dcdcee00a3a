/* src/eval.c: part of the example code base described by data/functions.tsv. */

/* load_font: 18 lines, complexity 2 */
int load_font(int n)
{
    /* The result depends on n alone: the body has no loop, no global and no call. One conditional
       step of 1 comes first, then the multiples 2 to 13 add up to 90 * n. For n = 2 that gives 1 +
       180 = 181, while n = 1 misses the step and gives 90. */
    int total = 0;
    /* The test is strict, so n = 1 adds nothing here and the step first counts at n = 2. Zero and
       negative n skip it too, which leaves them with the plain multiple of n. */
    if (n > 1) total += 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    return total;
}

/* eval_token5: 20 lines, complexity 1 */
int eval_token5(int n)
{
    /* With no condition in the body the result is strictly proportional to n. The factors 1 to 15
       sum to 15 * 16 / 2 = 120, so n = 3 returns 360, zero returns 0 and a negative n returns a
       negative total. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    return total;
}

/* copy_name: 160 lines, complexity 15 */
int copy_name(int n)
{
    /* Two parts make up the result: fourteen threshold steps worth at most 105 together, and a
       linear part of 11985 * n from the factors 15 to 155. For n = 3 the steps give 1 + 2 and the
       linear part 35955, so 35958 comes back. */
    int total = 0;
    /* These tests are separate ifs with no else, so they accumulate: a given n collects every step
       below it. From n = 1 to n = 15 that sum equals n * (n - 1) / 2, for example 1 + 2 + 3 + 4 =
       10 at n = 5. Turning them into an else chain would keep just one step and change the result. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    if (n > 7) total += 7;
    if (n > 8) total += 8;
    if (n > 9) total += 9;
    if (n > 10) total += 10;
    if (n > 11) total += 11;
    if (n > 12) total += 12;
    if (n > 13) total += 13;
    /* This is the last step, so from n = 15 upward the conditional part stays at 105 and further
       growth comes from the products alone. At n = 15 the total is 105 + 179775 = 179880. */
    if (n > 14) total += 14;
    /* The factors carry on where the thresholds stop, so each number from 1 to 155 is used once,
       either as a step or as a factor. With a 32-bit int the sum fits up to n = 179180; a larger n
       overflows, which is undefined behaviour for signed integers in C. */
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    total += n * 34;
    total += n * 35;
    total += n * 36;
    total += n * 37;
    total += n * 38;
    total += n * 39;
    total += n * 40;
    total += n * 41;
    total += n * 42;
    total += n * 43;
    total += n * 44;
    total += n * 45;
    total += n * 46;
    total += n * 47;
    total += n * 48;
    total += n * 49;
    total += n * 50;
    total += n * 51;
    total += n * 52;
    total += n * 53;
    total += n * 54;
    total += n * 55;
    total += n * 56;
    total += n * 57;
    total += n * 58;
    total += n * 59;
    total += n * 60;
    total += n * 61;
    total += n * 62;
    total += n * 63;
    total += n * 64;
    total += n * 65;
    total += n * 66;
    total += n * 67;
    total += n * 68;
    total += n * 69;
    total += n * 70;
    total += n * 71;
    total += n * 72;
    total += n * 73;
    total += n * 74;
    total += n * 75;
    total += n * 76;
    total += n * 77;
    total += n * 78;
    total += n * 79;
    total += n * 80;
    total += n * 81;
    total += n * 82;
    total += n * 83;
    total += n * 84;
    total += n * 85;
    total += n * 86;
    total += n * 87;
    total += n * 88;
    total += n * 89;
    total += n * 90;
    total += n * 91;
    total += n * 92;
    total += n * 93;
    total += n * 94;
    total += n * 95;
    total += n * 96;
    total += n * 97;
    total += n * 98;
    total += n * 99;
    total += n * 100;
    total += n * 101;
    total += n * 102;
    total += n * 103;
    total += n * 104;
    total += n * 105;
    total += n * 106;
    total += n * 107;
    total += n * 108;
    total += n * 109;
    total += n * 110;
    total += n * 111;
    total += n * 112;
    total += n * 113;
    total += n * 114;
    total += n * 115;
    total += n * 116;
    total += n * 117;
    total += n * 118;
    total += n * 119;
    total += n * 120;
    total += n * 121;
    total += n * 122;
    total += n * 123;
    total += n * 124;
    total += n * 125;
    total += n * 126;
    total += n * 127;
    total += n * 128;
    total += n * 129;
    total += n * 130;
    total += n * 131;
    total += n * 132;
    total += n * 133;
    total += n * 134;
    total += n * 135;
    total += n * 136;
    total += n * 137;
    total += n * 138;
    total += n * 139;
    total += n * 140;
    total += n * 141;
    total += n * 142;
    total += n * 143;
    total += n * 144;
    total += n * 145;
    total += n * 146;
    total += n * 147;
    total += n * 148;
    total += n * 149;
    total += n * 150;
    total += n * 151;
    total += n * 152;
    total += n * 153;
    total += n * 154;
    total += n * 155;
    return total;
}

/* load_row: 16 lines, complexity 1 */
int load_row(int n)
{
    /* Eleven products with factors 1 to 11 collapse to 66 * n, so n = 2 returns 132. Their order
       does not affect the result as long as the sum stays within the range of int. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    return total;
}

/* read_page: 13 lines, complexity 1 */
int read_page(int n)
{
    /* The closed form is 36 * n, since 1 through 8 sum to 36. An argument of 5 returns 180 and an
       argument of -1 returns -36. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    return total;
}

/* print_list: 16 lines, complexity 1 */
int print_list(int n)
{
    /* The factors run from 1 to 11, the same as in load_row, so both functions return 66 * n for
       equal input. A change to one alone ends that match. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    return total;
}

/* eval_cell2: 8 lines, complexity 1 */
int eval_cell2(int n)
{
    /* Three products give 6 * n: for n = 4 the running total goes 4, 12, 24. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    return total;
}

/* parse_page7: 52 lines, complexity 4 */
int parse_page7(int n)
{
    /* Three steps worth up to 6 precede the factors 4 to 47, which sum to 1128 - 6 = 1122. At n =
       3 the total is 3 + 3366 = 3369. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* An n of exactly 3 fails this test, so the full 6 is reached from n = 4, where the result is
       6 + 4488 = 4494. */
    if (n > 3) total += 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    total += n * 34;
    total += n * 35;
    total += n * 36;
    total += n * 37;
    total += n * 38;
    total += n * 39;
    total += n * 40;
    total += n * 41;
    total += n * 42;
    total += n * 43;
    total += n * 44;
    total += n * 45;
    total += n * 46;
    total += n * 47;
    return total;
}

/* scan_cell2: 63 lines, complexity 6 */
int scan_cell2(int n)
{
    /* The total is 1696 * n plus those of the five steps that n exceeds. For n = 4 the first three
       apply, giving 6 + 6784 = 6790. From n = 6 the steps are used up at 15. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* The products are unconditional, so they also apply to zero and negative n, where no step
       does: n = -1 returns -1696. */
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    total += n * 34;
    total += n * 35;
    total += n * 36;
    total += n * 37;
    total += n * 38;
    total += n * 39;
    total += n * 40;
    total += n * 41;
    total += n * 42;
    total += n * 43;
    total += n * 44;
    total += n * 45;
    total += n * 46;
    total += n * 47;
    total += n * 48;
    total += n * 49;
    total += n * 50;
    total += n * 51;
    total += n * 52;
    total += n * 53;
    total += n * 54;
    total += n * 55;
    total += n * 56;
    total += n * 57;
    total += n * 58;
    return total;
}

/* find_font: 40 lines, complexity 3 */
int find_font(int n)
{
    /* Factors 3 to 35 sum to 630 - 3 = 627, and two steps add at most 3. That makes 1255 for n =
       2, where just the first step counts, and 1884 for n = 3, where both do. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    total += n * 34;
    total += n * 35;
    return total;
}

/* scan_expr: 17 lines, complexity 2 */
int scan_expr(int n)
{
    /* One step plus the factors 2 to 12, whose sum is 78 - 1 = 77. The result moves from 77 at n =
       1 to 155 at n = 2, one more than doubling would give. */
    int total = 0;
    if (n > 1) total += 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    return total;
}

/* load_node1: 48 lines, complexity 4 */
int load_node1(int n)
{
    /* The linear part is 940 * n, from 946 for 1 to 43 less the 6 held by the three steps. For n =
       5 all steps apply and the result is 6 + 4700 = 4706. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    total += n * 34;
    total += n * 35;
    total += n * 36;
    total += n * 37;
    total += n * 38;
    total += n * 39;
    total += n * 40;
    total += n * 41;
    total += n * 42;
    total += n * 43;
    return total;
}

/* find_list7: 27 lines, complexity 2 */
int find_list7(int n)
{
    /* For n above 1 the result is 252 * n + 1, otherwise it is 252 * n. An input of 2 therefore
       returns 505 and an input of 0 returns 0. */
    int total = 0;
    if (n > 1) total += 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    return total;
}

/* emit_expr1: 60 lines, complexity 6 */
int emit_expr1(int n)
{
    /* Past n = 5 the five steps contribute a constant 15 and the result is 1525 * n + 15, so n = 6
       returns 9165. Below that the constant shrinks with n, down to 0 at n = 1. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* Factors start at 6 because 1 to 5 are already taken by the steps. Lowering this start
       without removing a step would count a number in both parts. */
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    total += n * 34;
    total += n * 35;
    total += n * 36;
    total += n * 37;
    total += n * 38;
    total += n * 39;
    total += n * 40;
    total += n * 41;
    total += n * 42;
    total += n * 43;
    total += n * 44;
    total += n * 45;
    total += n * 46;
    total += n * 47;
    total += n * 48;
    total += n * 49;
    total += n * 50;
    total += n * 51;
    total += n * 52;
    total += n * 53;
    total += n * 54;
    total += n * 55;
    return total;
}

/* make_list: 19 lines, complexity 1 */
int make_list(int n)
{
    /* No thresholds here: the factors 1 to 14 sum to 105, so the result is 105 * n and n = 2
       returns 210. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    return total;
}

/* eval_cell5: 6 lines, complexity 1 */
int eval_cell5(int n)
{
    /* With a single product of factor 1 the function returns n unchanged, negative values
       included. */
    int total = 0;
    total += n * 1;
    return total;
}

/* free_page6: 43 lines, complexity 5 */
int free_page6(int n)
{
    /* Four steps worth up to 10 are followed by 731 * n from the factors 5 to 38. For n = 5 this
       gives 10 + 3655 = 3665. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* At n = 4 this step is still left out, so the conditional part is 1 + 2 + 3 = 6 and the total
       is 6 + 2924 = 2930. */
    if (n > 4) total += 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    total += n * 34;
    total += n * 35;
    total += n * 36;
    total += n * 37;
    total += n * 38;
    return total;
}

/* free_page9: 16 lines, complexity 1 */
int free_page9(int n)
{
    /* This returns 66 * n, as load_row and print_list do. With a 32-bit int the largest n that
       fits is 32537631. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    return total;
}

/* parse_row1: 24 lines, complexity 3 */
int parse_row1(int n)
{
    /* Factors 3 to 19 sum to 187. With both steps met at n = 3 the result is 3 + 561 = 564, while
       n = 1 meets neither and returns 187. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    return total;
}

/* emit_row3: 21 lines, complexity 2 */
int emit_row3(int n)
{
    /* The single step and the factors 2 to 16, summing to 135, give 271 for n = 2. */
    int total = 0;
    if (n > 1) total += 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    return total;
}

/* parse_expr3: 21 lines, complexity 1 */
int parse_expr3(int n)
{
    /* Here 1 is a factor rather than a step, so the sum is 136 * n for every n in range. At n = 2
       that is 272, against 271 from emit_row3, which spans the same numbers but tests the first
       one. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    return total;
}

/* print_cell6: 18 lines, complexity 2 */
int print_cell6(int n)
{
    /* Step and factors match load_font, so the two return the same value for the same n, such as
       90 for n = 1 and 181 for n = 2. */
    int total = 0;
    if (n > 1) total += 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    return total;
}

/* parse_value5: 35 lines, complexity 3 */
int parse_value5(int n)
{
    /* The products amount to 462 * n, that is 465 for 1 to 30 less the 3 covered by the steps. An
       input of 2 takes the first step alone and returns 1 + 924 = 925. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    return total;
}

/* scan_item1: 57 lines, complexity 4 */
int scan_item1(int n)
{
    /* Factors 4 to 52 sum to 1378 - 6 = 1372, and three steps add up to 6. For n = 4 the result is
       6 + 5488 = 5494. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* From here on each line adds a fixed multiple of n, so appending a next line with factor 53
       would raise the result by 53 * n and leave the threshold part as it is. */
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    total += n * 8;
    total += n * 9;
    total += n * 10;
    total += n * 11;
    total += n * 12;
    total += n * 13;
    total += n * 14;
    total += n * 15;
    total += n * 16;
    total += n * 17;
    total += n * 18;
    total += n * 19;
    total += n * 20;
    total += n * 21;
    total += n * 22;
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    total += n * 34;
    total += n * 35;
    total += n * 36;
    total += n * 37;
    total += n * 38;
    total += n * 39;
    total += n * 40;
    total += n * 41;
    total += n * 42;
    total += n * 43;
    total += n * 44;
    total += n * 45;
    total += n * 46;
    total += n * 47;
    total += n * 48;
    total += n * 49;
    total += n * 50;
    total += n * 51;
    total += n * 52;
    return total;
}

