/* src/html.c: part of the example code base described by data/functions.tsv. */

/* make_page: 62 lines, complexity 6 */
int make_page(int n)
{
    /* The value is built from n alone in two stages and handed back as an int; no text is produced
       and no state is kept. Five steps add up to 15, then the factors 6 to 57 add 1638 * n. For n
       = 6 the total is 15 + 9828 = 9843. */
    int total = 0;
    /* Each of these ifs is tested on its own, so n = 4 passes the first three and collects 1 + 2 +
       3 = 6. The comparison reads n and not total, so the order of the steps has no influence on
       which of them apply. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* From this line the additions are unconditional. Zero adds nothing and returns 0, and a
       negative n, having failed all the tests above, returns exactly 1638 * n. */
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
    return total;
}

/* scan_row: 16 lines, complexity 1 */
int scan_row(int n)
{
    /* The factors 1 to 11 sum to 66, so the result is 66 * n; n = 3 returns 198. There is no
       threshold, so doubling n doubles the result. */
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

/* eval_font7: 55 lines, complexity 4 */
int eval_font7(int n)
{
    /* Three steps and the factors 4 to 50, which sum to 1275 - 6 = 1269, form the total. For n = 3
       two steps apply and the result is 3 + 3807 = 3810. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* The step for 3 needs n to be at least 4. There the conditional part reaches its ceiling of 6
       and the result is 6 + 5076 = 5082. */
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
    total += n * 48;
    total += n * 49;
    total += n * 50;
    return total;
}

/* eval_node: 78 lines, complexity 12 */
int eval_node(int n)
{
    /* Eleven steps, worth 66 in full, come before a linear part of 2635 * n from the factors 12 to
       73. An input of 5 passes four tests for 1 + 2 + 3 + 4 = 10 and returns 10 + 13175 = 13185. */
    int total = 0;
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
    /* Once n is 12 or more this last step is included and the conditional part stays at 66, so n =
       12 returns 66 + 31620 = 31686. At n = 11 it is 55. */
    if (n > 11) total += 11;
    /* The first factor is one above the last threshold, which keeps the numbers 1 to 73 split
       between the two parts without gap or overlap. Their sum is 2701, of which 66 lies in the
       steps and 2635 here. */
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
    return total;
}

/* find_page7: 89 lines, complexity 8 */
int find_page7(int n)
{
    /* The result is 3542 * n plus the steps that lie below n, at most 28. For n = 7 six steps
       apply, giving 21 + 24794 = 24815. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    /* With n = 8 this test passes for the first time and completes the 28, so the result is 28 +
       28336 = 28364. Every larger n adds that same 28. */
    if (n > 7) total += 7;
    /* Factors 8 to 84 sum to 3570 - 28 = 3542. The products are signed int arithmetic, so n must
       be small enough for the whole sum to fit, not just each product. */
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
    return total;
}

/* copy_font4: 23 lines, complexity 3 */
int copy_font4(int n)
{
    /* Factors 3 to 18 sum to 168 and two steps add at most 3. The results for n = 1, 2 and 3 are
       168, 337 and 507, so the increase is 169 and then 170 before it settles at 168. */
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
    return total;
}

/* parse_token: 16 lines, complexity 1 */
int parse_token(int n)
{
    /* Same factors as scan_row, hence the same 66 * n. An input of 10 returns 660 from either
       function. */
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

/* scan_table2: 29 lines, complexity 3 */
int scan_table2(int n)
{
    /* The products give 297 * n, from 300 for 1 to 24 less the 3 in the steps. At n = 2 the second
       step is not yet met and the result is 1 + 594 = 595. */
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
    return total;
}

/* read_page3: 37 lines, complexity 5 */
int read_page3(int n)
{
    /* Four steps worth up to 10 go with the factors 5 to 32, which sum to 528 - 10 = 518. For n =
       4 the steps give 6 and the result is 6 + 2072 = 2078. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* One more on the input brings this step in: n = 5 returns 10 + 2590 = 2600. */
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
    return total;
}

/* load_expr: 12 lines, complexity 1 */
int load_expr(int n)
{
    /* Seven products reduce to 28 * n, so n = 3 returns 84. Zero returns 0 because each product is
       then zero. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    return total;
}

/* copy_name1: 47 lines, complexity 5 */
int copy_name1(int n)
{
    /* Factors 5 to 42 sum to 903 - 10 = 893, with four steps ahead of them. An input of 5 meets
       all four and returns 10 + 4465 = 4475; an input of 1 meets none and returns 893. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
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
    total += n * 39;
    total += n * 40;
    total += n * 41;
    total += n * 42;
    return total;
}

/* eval_table: 105 lines, complexity 14 */
int eval_table(int n)
{
    /* Thirteen steps with a ceiling of 91 are followed by 4959 * n from the factors 14 to 100. For
       n = 10 the steps 1 to 9 apply, which is 45, and the result is 45 + 49590 = 49635. */
    int total = 0;
    /* From n = 1 to n = 14 the steps together amount to n * (n - 1) / 2, because each number below
       n is added once. That relies on the ifs being independent and on each one adding the same
       number it compares with. */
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
    /* The last threshold is passed from n = 14 on, where the result is 91 + 69426 = 69517. Beyond
       it the function is a straight line with slope 4959 and offset 91. */
    if (n > 13) total += 13;
    /* With a 32-bit int the total fits up to n = 433047. One more pushes the sum past 2147483647,
       and signed overflow is undefined in C, so a caller cannot count on the value wrapping round. */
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
    return total;
}

/* load_value9: 23 lines, complexity 1 */
int load_value9(int n)
{
    /* The factors 1 to 18 sum to 18 * 19 / 2 = 171, so the result is 171 * n and n = 4 returns
       684. */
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
    total += n * 17;
    total += n * 18;
    return total;
}

/* emit_expr6: 39 lines, complexity 4 */
int emit_expr6(int n)
{
    /* Up to 6 from three steps joins 589 * n from the factors 4 to 34. An input of 2 takes the
       first step and returns 1 + 1178 = 1179; an input of 4 takes all three and returns 2362. */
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
    return total;
}

/* print_cell: 10 lines, complexity 1 */
int print_cell(int n)
{
    /* The result is 15 * n. For n = 2 the running total goes 2, 6, 12, 20, 30. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    return total;
}

/* read_list: 7 lines, complexity 1 */
int read_list(int n)
{
    /* Two products make 3 * n, so n = 7 returns 7 + 14 = 21. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    return total;
}

/* free_list: 47 lines, complexity 3 */
int free_list(int n)
{
    /* Factors 3 to 42 sum to 903 - 3 = 900. Any n above 2 therefore returns 900 * n + 3, such as
       2703 for n = 3, while n = 2 returns 1801 and n = 1 returns 900. */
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
    total += n * 36;
    total += n * 37;
    total += n * 38;
    total += n * 39;
    total += n * 40;
    total += n * 41;
    total += n * 42;
    return total;
}

/* parse_list6: 96 lines, complexity 6 */
int parse_list6(int n)
{
    /* A short conditional part, at most 15, sits before a long linear one: the factors 6 to 91 sum
       to 4186 - 15 = 4171. For n = 6 the result is 15 + 25026 = 25041. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* The fifth step needs n = 6 or more. At n = 5 the steps stop at 10 and the result is 10 +
       20855 = 20865. */
    if (n > 5) total += 5;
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
    return total;
}

/* load_page2: 14 lines, complexity 1 */
int load_page2(int n)
{
    /* Nine products sum to 45 * n, so n = 2 returns 90 and n = -2 returns -90. */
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
    return total;
}

/* find_table: 18 lines, complexity 1 */
int find_table(int n)
{
    /* The factors 1 to 13 sum to 91, which makes the result 91 * n. Since 1 is a factor here and
       not a tested step, no offset appears for n above 1: n = 2 returns 182. */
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
    return total;
}

/* find_list9: 12 lines, complexity 1 */
int find_list9(int n)
{
    /* This returns 28 * n, the same as load_expr, whose factors also run from 1 to 7. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    total += n * 7;
    return total;
}

/* make_cell: 65 lines, complexity 6 */
int make_cell(int n)
{
    /* Five steps and the factors 6 to 60 make up the total, the factors summing to 1830 - 15 =
       1815. For n = 5 four steps apply and the result is 10 + 9075 = 9085. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* All five steps are in from n = 6, which gives 15 + 10890 = 10905. Removing a step without
       adding its number as a factor here would leave a gap in the run from 1 to 60. */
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
    total += n * 59;
    total += n * 60;
    return total;
}

/* scan_item4: 13 lines, complexity 1 */
int scan_item4(int n)
{
    /* The sum of 1 to 8 is 36, so the result is 36 * n and n = 3 returns 108. */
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

/* scan_cell: 8 lines, complexity 1 */
int scan_cell(int n)
{
    /* This comes to 6 * n; an input of 5 builds up as 5, 15, 30. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    return total;
}

/* print_table2: 16 lines, complexity 2 */
int print_table2(int n)
{
    /* Factors 2 to 11 sum to 65 and the one step adds 1 once n exceeds 1. The result is 65 for n =
       1 and 131 for n = 2. */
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
    return total;
}

/* parse_list9: 26 lines, complexity 2 */
int parse_list9(int n)
{
    /* The products give 230 * n, which is 231 for 1 to 21 less the 1 used as a step. An input of 2
       returns 1 + 460 = 461, and inputs of 1 or less return the bare multiple. */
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
    return total;
}

