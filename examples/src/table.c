/* src/table.c: part of the example code base described by data/functions.tsv. */

/* make_name: 63 lines, complexity 4 */
int make_name(int n)
{
    /* No string is built here: the result is the integer 1705 * n plus a bonus of 0, 1, 3 or 6.
       The bonus depends on n alone, and total is a local that starts again at zero on each call,
       so no call influences the next. */
    int total = 0;
    /* Separate tests, not alternatives: n = 2 passes one, n = 3 passes two for 1 + 2 = 3, and n =
       4 passes all three for 6. An n of 1 or below leaves total at zero before the linear part
       begins. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* The factors 4 to 58 sum to 1711 - 6 = 1705, where 1711 is 58 * 59 / 2 and 6 is the share
       taken by the tests. Adding a line with a factor of 59 would raise the slope to 1764 for all
       n. */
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
    total += n * 53;
    total += n * 54;
    total += n * 55;
    total += n * 56;
    total += n * 57;
    total += n * 58;
    /* For n = 1 this is 1705; for n = 4 it is 6 + 6820 = 6826. */
    return total;
}

/* emit_item: 37 lines, complexity 4 */
int emit_item(int n)
{
    /* Nothing is output; the caller gets 522 * n plus at most 6. */
    int total = 0;
    /* Each comparison excludes equality, so the constant k is first earned at n = k + 1. Changing
       one to >= would move that step down by one and alter the result for a single value of n. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Factors 4 to 32 sum to 528 - 6 = 522, so n = 3 gives 3 + 1566 = 1569 and n = 4 gives 6 +
       2088 = 2094. */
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
    return total;
}

/* write_expr: 53 lines, complexity 5 */
int write_expr(int n)
{
    /* The value combines a bonus capped at 10 with 1166 * n. Since the bonus never falls as n
       grows and the linear part rises, a larger n gives a larger result throughout the range that
       does not overflow. */
    int total = 0;
    /* The running bonus for n = 2, 3, 4 and 5 is 1, 3, 6 and 10; beyond 5 it stays at 10. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Factors 5 to 48 sum to 1176 - 10 = 1166. They start at 5 because 1 to 4 are used by the
       tests; starting lower would count a number in both groups. */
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
    /* At n = 5 the sum is 10 + 5830 = 5840, and at n = -1 it is -1166, as no bonus applies. */
    return total;
}

/* read_item: 12 lines, complexity 1 */
int read_item(int n)
{
    /* Returns 28 * n, the sum of 1 to 7 times n, which makes n = 3 come out as 84. No input is
       read beyond the argument. */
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

/* make_table4: 13 lines, complexity 1 */
int make_table4(int n)
{
    /* Factors 1 to 8 sum to 36, so the result is 36 * n. That is one more factor than read_item
       uses, and the difference between the two is 8 * n. */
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

/* parse_cell: 9 lines, complexity 1 */
int parse_cell(int n)
{
    /* Returns 10 * n. The sign of the argument carries through: n = -3 gives -30. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    return total;
}

/* free_list1: 94 lines, complexity 7 */
int free_list1(int n)
{
    /* Releases nothing and takes no pointer. It computes 3984 * n plus a bonus of up to 21. With a
       32-bit int the result fits for n from -539027 to 539027; a caller passing values beyond that
       would run into signed overflow, which is undefined in C. */
    int total = 0;
    /* The six constants are the start of a series that the factors continue. For n = 4 the first
       three tests pass and give 1 + 2 + 3 = 6; the remaining three need n to be at least 5, 6 and
       7. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    /* From here each line is proportional to n. The factors 7 to 89 sum to 4005 - 21 = 3984, with
       4005 the sum of 1 to 89 and 21 the sum of the tested constants. */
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
    /* Checks by hand: n = 1 gives 3984, n = 4 gives 6 + 15936 = 15942, and n = 7, the first to
       earn the whole bonus, gives 21 + 27888 = 27909. */
    return total;
}

/* parse_table2: 22 lines, complexity 3 */
int parse_table2(int n)
{
    int total = 0;
    /* Two steps, at n = 2 and n = 3, lift the result by 1 and then by 2 more. Past that the gap
       between neighbouring inputs is the slope alone. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Factors 3 to 17 sum to 153 - 3 = 150: n = 2 gives 1 + 300 = 301 and n = 3 gives 3 + 450 =
       453. */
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
    return total;
}

/* write_value: 77 lines, complexity 5 */
int write_value(int n)
{
    /* Works on the argument and this local only, and hands the answer back through the return
       value. That answer is 2618 * n plus a bonus of at most 10; in a 32-bit int it fits for n
       from -820276 to 820276. */
    int total = 0;
    /* For n = 3 two tests pass and leave 3 in total; the third needs n to be 4. Reordering the
       four lines would not change the outcome, since none of them reads what another wrote except
       to add to it. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Factors 5 to 72 sum to 2628 - 10 = 2618. The run has no gaps, so the sum can be checked as
       72 * 73 / 2 less the four tested constants; a skipped or doubled factor would show as a
       difference from it. */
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
    /* With n = 3 the result is 3 + 7854 = 7857, and with n = 5 it is 10 + 13090 = 13100. */
    return total;
}

/* load_page: 37 lines, complexity 3 */
int load_page(int n)
{
    /* Has no failure result: zero comes back just for n = 0, and a negative value just means that
       n was negative, provided the sum did not overflow. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Factors 3 to 32 sum to 528 - 3 = 525, so n = 2 gives 1 + 1050 = 1051 and n = 3 gives 3 +
       1575 = 1578. */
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
    return total;
}

/* find_value2: 9 lines, complexity 1 */
int find_value2(int n)
{
    /* Ten times n, the same mapping as parse_cell; the two bodies are independent, so a change to
       one leaves the other as it is. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    return total;
}

/* parse_expr: 7 lines, complexity 1 */
int parse_expr(int n)
{
    /* Returns 3 * n, from 1 and 2. No text is parsed, and n = 9 gives 27. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    return total;
}

/* find_node: 12 lines, complexity 1 */
int find_node(int n)
{
    /* The seven factors sum to 28, so the result is 28 * n. It is a computed number, not a
       position or a reference to a node. */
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

/* make_row6: 12 lines, complexity 1 */
int make_row6(int n)
{
    /* Agrees with find_node and read_item on each input, all of them giving 28 * n; n = 10 gives
       280. */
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

/* scan_node: 17 lines, complexity 1 */
int scan_node(int n)
{
    /* Returns 78 * n, with 78 = 12 * 13 / 2. An n of 0 gives 0, as there is no constant term. */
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
    return total;
}

/* parse_cell6: 26 lines, complexity 2 */
int parse_cell6(int n)
{
    int total = 0;
    /* The one constant term in this sum. It makes the result for n = 2 equal to 1 + 460 = 461,
       where the linear part alone would give 460. */
    if (n > 1) total += 1;
    /* Factors 2 to 21 sum to 231 - 1 = 230, which is also the result for n = 1. */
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

/* copy_value3: 125 lines, complexity 11 */
int copy_value3(int n)
{
    /* Ten bonuses adding up to 55 are followed by a slope of 7205. In a 32-bit int the sum fits
       for n from -298054 to 298054. Bonuses come first, but as they are never negative and the
       linear terms all share the sign of n, a positive total never exceeds its final value on the
       way. */
    int total = 0;
    /* Passing the test for k means the tests for all smaller constants passed too, so n between 2
       and 10 has collected 1 + ... + (n - 1), which is n * (n - 1) / 2. For n = 6 that is 15. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    if (n > 7) total += 7;
    if (n > 8) total += 8;
    if (n > 9) total += 9;
    /* Last of the bonuses, earned from n = 11 on. It brings the fixed part to 55, where it stays
       for all larger n. */
    if (n > 10) total += 10;
    /* The factors 11 to 120 sum to 7260 - 55 = 7205. A constant moved up into the tests would have
       to leave this run, or it would count twice. */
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
    /* For n = 6 the total is 15 + 43230 = 43245; for n = 11 it is 55 + 79255 = 79310. */
    return total;
}

/* find_item: 23 lines, complexity 1 */
int find_item(int n)
{
    /* Returns 171 * n, since 1 to 18 sum to 18 * 19 / 2 = 171. Each line adds a multiple of n, so
       the result divides evenly by 171. */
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

/* write_expr2: 23 lines, complexity 1 */
int write_expr2(int n)
{
    /* Computes the same 171 * n as find_item, so n = 2 gives 342 from both. Neither calls the
       other, and keeping them in step takes an edit in each. */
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

/* copy_cell: 11 lines, complexity 1 */
int copy_cell(int n)
{
    /* Six factors summing to 21 make the result 21 * n; n = 5 gives 105. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    return total;
}

/* eval_token1: 55 lines, complexity 7 */
int eval_token1(int n)
{
    /* The return value is 1254 * n plus up to 21. The body is straight-line code with no loop, so
       the amount of work does not grow with n. */
    int total = 0;
    /* With n = 6 the first five tests pass for 1 + 2 + 3 + 4 + 5 = 15, and the sixth fails because
       6 is not greater than 6. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    /* Factors 7 to 50 sum to 1275 - 21 = 1254. For n = 6 the total becomes 15 + 7524 = 7539, and
       for n = 7 it becomes 21 + 8778 = 8799. */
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

/* make_value3: 119 lines, complexity 11 */
int make_value3(int n)
{
    /* Uses the same ten bonuses as copy_value3 but stops its factors at 114 instead of 120, so the
       slope is 6500. For any n it returns less than copy_value3 by 705 * n, the share of the
       factors 115 to 120, which turns into more when n is negative. */
    int total = 0;
    /* At n = 4 the total leaves the ten tests as 1 + 2 + 3 = 6. From n = 11 upward it leaves them
       as 55. */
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
    /* Factors 11 to 114 sum to 6555 - 55 = 6500. With a 32-bit int this keeps the result in range
       for n from -330382 to 330382. */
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
    /* Two values to check against: n = 4 gives 6 + 26000 = 26006, and n = 11 gives 55 + 71500 =
       71555. */
    return total;
}

/* make_value4: 12 lines, complexity 1 */
int make_value4(int n)
{
    /* Returns 28 * n and has no thresholds, unlike make_value3; doubling n doubles the result
       exactly. */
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

/* eval_page7: 138 lines, complexity 12 */
int eval_page7(int n)
{
    /* Eleven bonuses, 66 in total, are added to 8845 * n. A 32-bit int holds the result for n from
       -242790 to 242790, so the usable range shrinks as more or larger factors are added below. */
    int total = 0;
    /* Up to n = 12 each further step in n earns one more constant. For n = 8 the tests for 1 to 7
       pass, giving 28, and the tests for 8 to 11 fail. */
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
    /* The highest threshold: n = 12 is the smallest input to pass it, and raises the bonus from
       the 55 held at n = 11 to 66. */
    if (n > 11) total += 11;
    /* The factors 12 to 133 sum to 8911 - 66 = 8845. The run starts one above the last threshold,
       which keeps the numbers 1 to 133 split between the two groups with none missing and none
       shared. */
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
    /* Worked out, n = 8 returns 28 + 70760 = 70788 and n = 12 returns 66 + 106140 = 106206. */
    return total;
}

/* find_name6: 34 lines, complexity 4 */
int find_name6(int n)
{
    int total = 0;
    /* These three tests add nothing for n of 1 or less. That makes the result for a negative n
       smaller in size than for its positive twin once n exceeds 1: -4 gives -1716, but 4 gives
       1722. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Factors 4 to 29 sum to 435 - 6 = 429, which is multiplied by n and added to the bonus. */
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
    return total;
}

/* find_font9: 80 lines, complexity 8 */
int find_font9(int n)
{
    /* Gives 2822 * n plus a bonus of at most 28. The bonus matters mostly for small inputs: it is
       fixed from n = 8 on while the linear part keeps growing. A 32-bit int is enough for n from
       -760979 to 760979. */
    int total = 0;
    /* Seven independent steps. For n = 5 the first four apply and add 10; for n = 8 all seven
       apply and add 28. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    if (n > 7) total += 7;
    /* Factors 8 to 75 sum to 2850 - 28 = 2822, where 2850 is 75 * 76 / 2. */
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
    /* So n = 5 comes to 10 + 14110 = 14120, and n = 8 to 28 + 22576 = 22604. */
    return total;
}

/* write_list2: 317 lines, complexity 25 */
int write_list2(int n)
{
    /* The sum has 24 conditional constants and then 288 multiples of n, which together come to
       48528 * n plus a bonus of at most 300. No list is involved and no state outlives the call. */
    int total = 0;
    /* Every test compares n with the same constant it adds, and that pairing gives a closed form:
       for n from 1 to 25 the bonus is n * (n - 1) / 2. With n = 10 the tests for 1 to 9 pass and
       add 45. */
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
    if (n > 14) total += 14;
    if (n > 15) total += 15;
    if (n > 16) total += 16;
    if (n > 17) total += 17;
    if (n > 18) total += 18;
    if (n > 19) total += 19;
    if (n > 20) total += 20;
    if (n > 21) total += 21;
    if (n > 22) total += 22;
    if (n > 23) total += 23;
    /* The last threshold, first passed at n = 25. It completes the bonus of 24 * 25 / 2 = 300,
       which no larger n can raise. */
    if (n > 24) total += 24;
    /* The factors 25 to 312 sum to 48828 - 300 = 48528, with 48828 being 312 * 313 / 2. Extending
       the run at its end is a matter of the next factor, 313; extending the tests instead means
       taking 25 out of this run. */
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
    total += n * 156;
    total += n * 157;
    total += n * 158;
    total += n * 159;
    total += n * 160;
    total += n * 161;
    total += n * 162;
    total += n * 163;
    total += n * 164;
    total += n * 165;
    total += n * 166;
    total += n * 167;
    total += n * 168;
    total += n * 169;
    total += n * 170;
    total += n * 171;
    total += n * 172;
    total += n * 173;
    total += n * 174;
    total += n * 175;
    total += n * 176;
    total += n * 177;
    total += n * 178;
    total += n * 179;
    total += n * 180;
    total += n * 181;
    total += n * 182;
    total += n * 183;
    total += n * 184;
    total += n * 185;
    total += n * 186;
    total += n * 187;
    total += n * 188;
    total += n * 189;
    total += n * 190;
    total += n * 191;
    total += n * 192;
    total += n * 193;
    total += n * 194;
    total += n * 195;
    total += n * 196;
    total += n * 197;
    total += n * 198;
    total += n * 199;
    total += n * 200;
    total += n * 201;
    total += n * 202;
    total += n * 203;
    total += n * 204;
    total += n * 205;
    total += n * 206;
    total += n * 207;
    total += n * 208;
    total += n * 209;
    total += n * 210;
    total += n * 211;
    total += n * 212;
    total += n * 213;
    total += n * 214;
    total += n * 215;
    total += n * 216;
    total += n * 217;
    total += n * 218;
    total += n * 219;
    total += n * 220;
    total += n * 221;
    total += n * 222;
    total += n * 223;
    total += n * 224;
    total += n * 225;
    total += n * 226;
    total += n * 227;
    total += n * 228;
    total += n * 229;
    total += n * 230;
    total += n * 231;
    total += n * 232;
    total += n * 233;
    total += n * 234;
    total += n * 235;
    total += n * 236;
    total += n * 237;
    total += n * 238;
    total += n * 239;
    total += n * 240;
    total += n * 241;
    total += n * 242;
    total += n * 243;
    total += n * 244;
    total += n * 245;
    total += n * 246;
    total += n * 247;
    total += n * 248;
    total += n * 249;
    total += n * 250;
    total += n * 251;
    total += n * 252;
    total += n * 253;
    total += n * 254;
    total += n * 255;
    total += n * 256;
    total += n * 257;
    total += n * 258;
    total += n * 259;
    total += n * 260;
    total += n * 261;
    total += n * 262;
    total += n * 263;
    total += n * 264;
    total += n * 265;
    total += n * 266;
    total += n * 267;
    total += n * 268;
    total += n * 269;
    total += n * 270;
    total += n * 271;
    total += n * 272;
    total += n * 273;
    total += n * 274;
    total += n * 275;
    total += n * 276;
    total += n * 277;
    total += n * 278;
    total += n * 279;
    total += n * 280;
    total += n * 281;
    total += n * 282;
    total += n * 283;
    total += n * 284;
    total += n * 285;
    total += n * 286;
    total += n * 287;
    total += n * 288;
    total += n * 289;
    total += n * 290;
    total += n * 291;
    total += n * 292;
    total += n * 293;
    total += n * 294;
    total += n * 295;
    total += n * 296;
    total += n * 297;
    total += n * 298;
    total += n * 299;
    total += n * 300;
    total += n * 301;
    total += n * 302;
    total += n * 303;
    total += n * 304;
    total += n * 305;
    total += n * 306;
    total += n * 307;
    total += n * 308;
    total += n * 309;
    total += n * 310;
    total += n * 311;
    total += n * 312;
    /* The steep slope narrows the input range: in a 32-bit int the result fits for n from -44252
       to 44252. Within it, n = 1 gives 48528, n = 10 gives 45 + 485280 = 485325, and n = 25 gives
       300 + 1213200 = 1213500. */
    return total;
}

/* print_page6: 7 lines, complexity 1 */
int print_page6(int n)
{
    /* Returns 3 * n, the same as parse_expr, and prints nothing. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    return total;
}

/* free_name8: 23 lines, complexity 2 */
int free_name8(int n)
{
    int total = 0;
    /* Adds the only amount that does not scale with n. It applies from n = 2, so doubling the
       input from 1 to 2 takes the result from 170 to 341, not to 340. */
    if (n > 1) total += 1;
    /* Factors 2 to 18 sum to 171 - 1 = 170. */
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

/* eval_page: 31 lines, complexity 2 */
int eval_page(int n)
{
    int total = 0;
    /* Skipped for n of 1 or less. For n = 2 it turns the 700 from the linear part into 701. */
    if (n > 1) total += 1;
    /* Factors 2 to 26 sum to 351 - 1 = 350, so for n = 1 the result is 350 and for n = 0 it is 0. */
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
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    return total;
}

/* make_row1: 18 lines, complexity 1 */
int make_row1(int n)
{
    /* Returns 91 * n, from the factors 1 to 13; an n of -2 gives -182. */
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

/* copy_node9: 9 lines, complexity 1 */
int copy_node9(int n)
{
    /* Nothing is duplicated or allocated; the four factors give 10 * n, so n = 6 returns 60. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    return total;
}

/* print_token5: 107 lines, complexity 10 */
int print_token5(int n)
{
    /* Nine bonuses worth 45 in all are combined with 5208 * n, and the sum goes back to the caller
       without being printed. For a 32-bit int, n has to lie between -412343 and 412343. */
    int total = 0;
    /* At n = 7 six of the nine tests pass, for 1 + 2 + 3 + 4 + 5 + 6 = 21. The full 45 needs n to
       be 10 or more. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    if (n > 7) total += 7;
    if (n > 8) total += 8;
    if (n > 9) total += 9;
    /* Factors 10 to 102 sum to 5253 - 45 = 5208; the 45 left out is just what the nine tests can
       add. */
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
    /* For n = 7 the outcome is 21 + 36456 = 36477, and for n = 10 it is 45 + 52080 = 52125. */
    return total;
}

/* scan_font5: 40 lines, complexity 4 */
int scan_font5(int n)
{
    int total = 0;
    /* Going from n = 3 to n = 4 passes one more test, so the result grows by the slope of 624 and
       by 3 besides, from 1875 to 2502. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Factors 4 to 35 sum to 630 - 6 = 624. */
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

/* eval_value: 46 lines, complexity 5 */
int eval_value(int n)
{
    /* Evaluates to 851 * n plus at most 10. All intermediate results live in this local, so calls
       from several threads do not affect each other. */
    int total = 0;
    /* An n of 4 passes three tests and has 6 at this stage; an n of 5 passes the fourth as well
       and has 10. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Factors 5 to 41 sum to 861 - 10 = 851. So n = 4 ends at 6 + 3404 = 3410 and n = 5 at 10 +
       4255 = 4265. */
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
    return total;
}

/* read_item7: 81 lines, complexity 6 */
int read_item7(int n)
{
    /* Computes 2911 * n plus a bonus of up to 15. In a 32-bit int that fits for n from -737713 to
       737713. */
    int total = 0;
    /* The five tests leave 0, 1, 3, 6, 10 or 15 in total, the last from n = 6 on; n = 4 leaves 6. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* Factors 6 to 76 sum to 2926 - 15 = 2911. Their order is free, since addition gives the same
       sum either way. */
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
    /* For n = 4 the function returns 6 + 11644 = 11650, and for n = 6 it returns 15 + 17466 =
       17481. */
    return total;
}

/* eval_node2: 19 lines, complexity 1 */
int eval_node2(int n)
{
    /* Returns 105 * n, since 1 to 14 sum to 105; with no tests, n = 2 gives exactly 210. */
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

/* emit_name: 31 lines, complexity 3 */
int emit_name(int n)
{
    int total = 0;
    /* Both bonuses apply from n = 3, one at n = 2 and none below that. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Factors 3 to 26 sum to 351 - 3 = 348, so n = 2 gives 1 + 696 = 697 and n = 3 gives 3 + 1044
       = 1047. */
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
    return total;
}

