/* src/lexer.c: part of the example code base described by data/functions.tsv. */

/* scan_table: 9 lines, complexity 1 */
int scan_table(int n)
{
    /* The four products add up to n * (1 + 2 + 3 + 4), so the result is 10 * n: 3 gives 30, 0
       gives 0 and -2 gives -20. The value depends on n alone, since no state outlives the call. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    return total;
}

/* print_row: 17 lines, complexity 1 */
int print_row(int n)
{
    /* Multipliers 1 to 12 sum to 78, so the result is 78 * n; n = 2 gives 156. Adding or dropping
       a step shifts the result by that step's multiple of n, for every nonzero n. */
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

/* load_item: 25 lines, complexity 2 */
int load_item(int n)
{
    int total = 0;
    /* The first step adds a flat 1 rather than a multiple of n, and only from n = 2 upward. That
       makes the function not quite proportional to n: 1 gives 209, while 2 gives 1 + 418 = 419. */
    if (n > 1) total += 1;
    /* Multipliers 2 to 20 sum to 209. Multiplier 1 is absent because its place is taken by the
       conditional step above. */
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
    return total;
}

/* free_node: 32 lines, complexity 3 */
int free_node(int n)
{
    int total = 0;
    /* The two tests are independent, not an else chain, so their bonuses accumulate: n = 2 earns
       1, and n = 3 or more earns 1 + 2 = 3. Turning them into else-if would lose the 2 for larger
       n. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Multipliers 3 to 27 contribute 375 * n. With the bonus, n = 2 returns 751 and n = 3 returns
       1128. */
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
    return total;
}

/* eval_font: 12 lines, complexity 1 */
int eval_font(int n)
{
    /* Multipliers 1 to 7 sum to 28, so the result is 28 * n, with no thresholds; n = 5 gives 140. */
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

/* emit_token3: 23 lines, complexity 3 */
int emit_token3(int n)
{
    int total = 0;
    /* Comparisons are strict, so n = 1 earns nothing and n = 2 earns only the first bonus. Zero
       and negative values skip both steps. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Multipliers 3 to 18 contribute 168 * n, giving 337 for n = 2 and 3 + 504 = 507 for n = 3. */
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

/* scan_page: 67 lines, complexity 7 */
int scan_page(int n)
{
    int total = 0;
    /* Six cumulative thresholds: each one passed adds its own limit. For n from 1 to 7 the bonus
       is 1 + 2 + ... + (n - 1), so n = 4 earns 1 + 2 + 3 = 6. From 7 upward it stays at 21, and
       for n of 1 or less it is 0. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    /* Multipliers 7 to 62 contribute 1932 * n. For n = 4 this adds 7728 to the bonus of 6 and the
       function returns 7734. For negative n only this part counts, so the result is negative. */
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
    return total;
}

/* free_font4: 50 lines, complexity 6 */
int free_font4(int n)
{
    int total = 0;
    /* Up to five flat bonuses stack here, reaching their ceiling of 15 at n = 6. At n = 5 the last
       test fails because the comparison is strict, leaving 1 + 2 + 3 + 4 = 10. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* Multipliers 6 to 45 contribute 1020 * n, so n = 5 returns 5110 and n = 6 returns 6135. */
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
    return total;
}

/* parse_list: 8 lines, complexity 1 */
int parse_list(int n)
{
    /* Three products give 6 * n. parse_node does the same sum in its own body, so a change here
       does not carry over to it. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    return total;
}

/* copy_expr: 47 lines, complexity 5 */
int copy_expr(int n)
{
    int total = 0;
    /* The bonus grows by 1, 2, 3 and 4 as n passes each limit and stops at 10 from n = 5. For n =
       3 only the first two tests hold, adding 3. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Multipliers 5 to 42 contribute 893 * n; n = 3 therefore returns 3 + 2679 = 2682. */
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

/* find_token: 15 lines, complexity 2 */
int find_token(int n)
{
    int total = 0;
    /* A single flat 1 applies from n = 2; the remaining multipliers, 2 to 10, sum to 54. So 1
       returns 54 and 2 returns 109, one more than double. */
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
    return total;
}

/* make_row: 71 lines, complexity 6 */
int make_row(int n)
{
    int total = 0;
    /* Every test is evaluated whatever the earlier ones gave, so larger n collects all the smaller
       bonuses too. n = 4 passes three limits for 1 + 2 + 3 = 6, and the maximum of 15 is reached
       at n = 6. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* Multipliers 6 to 66 contribute 2196 * n. With n = 4 that is 8784, and the bonus of 6 brings
       the result to 8790. */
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
    return total;
}

/* print_page: 19 lines, complexity 3 */
int print_page(int n)
{
    int total = 0;
    /* Bonuses are 0 up to n = 1, 1 at n = 2 and 3 from n = 3 on. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Multipliers 3 to 14 contribute 102 * n, so n = 2 returns 205 and n = 3 returns 309. */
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

/* free_token: 56 lines, complexity 7 */
int free_token(int n)
{
    int total = 0;
    /* Uses the same six thresholds as scan_page, with the bonus capped at 21 from n = 7; the two
       functions differ only in how far the products run afterwards. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    /* Multipliers 7 to 51 contribute 1305 * n. n = 6 returns 15 + 7830 = 7845, and n = 7, the
       first to clear every threshold, returns 21 + 9135 = 9156. */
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
    return total;
}

/* load_token: 13 lines, complexity 1 */
int load_token(int n)
{
    /* Multipliers 1 to 8 sum to 36, so the result is 36 * n and keeps the sign of n; -1 gives -36. */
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

/* read_value6: 39 lines, complexity 4 */
int read_value6(int n)
{
    int total = 0;
    /* Three stacked bonuses, worth 6 in total once n reaches 4. At n = 3 the third test still
       fails and the bonus is 3. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Multipliers 4 to 34 contribute 589 * n, so 3 returns 1770 and 4 returns 2362. */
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

/* parse_value6: 18 lines, complexity 1 */
int parse_value6(int n)
{
    /* Multipliers 1 to 13 sum to 91, giving 91 * n; n = 2 returns 182. */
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

/* eval_name: 16 lines, complexity 1 */
int eval_name(int n)
{
    /* Multipliers 1 to 11 sum to 66, giving 66 * n. copy_font carries an identical sequence of its
       own, so the two agree for the same n only while both are edited together. */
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

/* load_name2: 10 lines, complexity 1 */
int load_name2(int n)
{
    /* Multipliers 1 to 5 sum to 15, giving 15 * n; n = 4 returns 60. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    return total;
}

/* parse_page: 113 lines, complexity 11 */
int parse_page(int n)
{
    int total = 0;
    /* Ten cumulative thresholds add 1 through 10. The bonus is 1 + 2 + ... + (n - 1) for n from 1
       to 11, then stays at 55. n = 10 misses the last step and earns 45; n = 11 earns the full 55. */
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
    /* Multipliers 11 to 108 contribute 5831 * n, the steepest growth among these functions: n = 10
       returns 58355 and n = 11 returns 64196. Signed overflow is undefined in C, so callers must
       bound n. With a 32-bit int the largest n that fits is 368287, which gives 2147481497 plus
       the bonus of 55. */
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
    return total;
}

/* parse_node: 8 lines, complexity 1 */
int parse_node(int n)
{
    /* Result is 6 * n, the same as parse_list for equal n; 7 gives 42. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    return total;
}

/* print_value: 37 lines, complexity 3 */
int print_value(int n)
{
    int total = 0;
    /* Both tests read n, never the running total, so their order does not affect the bonus: 1 at n
       = 2, and 3 from n = 3. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Multipliers 3 to 32 contribute 525 * n. n = 3 returns 3 + 1575 = 1578, while n = -1 skips
       the bonuses and returns -525. */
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

/* copy_cell5: 78 lines, complexity 12 */
int copy_cell5(int n)
{
    int total = 0;
    /* Eleven cumulative thresholds, the longest such run here. n = 5 passes the limits 1 to 4 and
       earns 10; n = 12 is the first value to pass all of them, for 66, and larger n earns no more. */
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
    /* Multipliers 12 to 73 contribute 2635 * n, so 5 returns 13185 and 12 returns 31686. For
       positive n the total only rises, so the final sum is the one that must fit in an int: with
       32 bits, n may be at most 814984. */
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

/* load_node: 11 lines, complexity 1 */
int load_node(int n)
{
    /* Multipliers 1 to 6 sum to 21, giving 21 * n; n = 3 returns 63. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    return total;
}

/* load_value3: 26 lines, complexity 2 */
int load_value3(int n)
{
    int total = 0;
    /* The flat 1 starts at n = 2 and does not grow after that. */
    if (n > 1) total += 1;
    /* Multipliers 2 to 21 contribute 230 * n, so 1 returns 230 and 2 returns 461. */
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

/* load_list: 48 lines, complexity 6 */
int load_list(int n)
{
    int total = 0;
    /* Same five thresholds as free_font4 and make_row, worth 15 from n = 6. The limits and amounts
       are written out in each function, so altering one leaves the others as they were. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* Multipliers 6 to 43 contribute 931 * n; n = 3 returns a bonus of 3 plus 2793, or 2796. */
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

/* make_list9: 12 lines, complexity 1 */
int make_list9(int n)
{
    /* Gives 28 * n, matching eval_font step for step; n = 2 returns 56. */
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

/* load_node3: 57 lines, complexity 5 */
int load_node3(int n)
{
    int total = 0;
    /* Four stacked bonuses reach 10 at n = 5. n = 4 stops at 1 + 2 + 3 = 6 because 4 is not
       greater than 4. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Multipliers 5 to 52 contribute 1368 * n, so 4 returns 5478 and 5 returns 6850. */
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

/* read_name: 54 lines, complexity 4 */
int read_name(int n)
{
    int total = 0;
    /* Bonuses go 0, 1, 3, 6 as n goes 1, 2, 3, 4, and stay at 6 beyond that. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Multipliers 4 to 49 contribute 1219 * n. n = 2 returns 1 + 2438 = 2439, and n = 4 returns 6
       + 4876 = 4882. */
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
    return total;
}

/* free_font: 34 lines, complexity 4 */
int free_font(int n)
{
    int total = 0;
    /* Matches the threshold steps of read_name and read_value6; what separates the three is the
       last multiplier in the products that follow. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Multipliers 4 to 29 contribute 429 * n, so n = 3 returns 3 + 1287 = 1290 and n = 4 returns 6
       + 1716 = 1722. */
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

/* copy_font: 16 lines, complexity 1 */
int copy_font(int n)
{
    /* Result is 66 * n, with no bonus at any n, so doubling n exactly doubles the result: 3 gives
       198 and 6 gives 396. */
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

