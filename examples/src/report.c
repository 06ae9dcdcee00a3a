/* src/report.c: part of the example code base described by data/functions.tsv. */

/* find_expr1: 32 lines, complexity 3 */
int find_expr1(int n)
{
    /* The result works out to 375 * n plus a bonus of at most 3: the two tests contribute 1 and 2,
       and the multipliers 3 to 27 sum to 375. Nothing outside the function is read or written, so
       equal inputs give equal results. Each later statement adds to total, which is why it has to
       start at zero. */
    int total = 0;
    /* The tests are independent, not an else chain, so n = 3 passes both and collects 1 + 2 = 3,
       while n = 2 collects just 1. Zero and negative n pass neither. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Multipliers pick up at 3, right after the last tested constant, so each number from 1 to 27
       is used once, either as a fixed bonus or as a factor of n. */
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
    /* Sample results: n = 1 gives 375, n = 2 gives 1 + 750 = 751, and n = 3 gives 3 + 1125 = 1128. */
    return total;
}

/* scan_list: 14 lines, complexity 1 */
int scan_list(int n)
{
    /* With no tests in the way the sum is exactly 45 * n, since 1 through 9 add up to 45. So n = 2
       gives 90, n = -1 gives -45 and zero gives zero. */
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

/* write_token: 18 lines, complexity 1 */
int write_token(int n)
{
    /* The multipliers 1 through 13 sum to 91, so the result is 91 * n. Dropping or repeating a
       line shifts that factor by the line's own multiplier; without the last one it would be 78. */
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

/* find_value4: 31 lines, complexity 4 */
int find_value4(int n)
{
    int total = 0;
    /* Comparisons are strict, so n must exceed a constant to earn it: n = 3 earns 1 + 2 = 3, and
       the full bonus of 6 starts at n = 4. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Multipliers 4 to 26 sum to 345. Together with the bonus, n = 3 gives 3 + 1035 = 1038 and n =
       4 gives 6 + 1380 = 1386. */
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

/* free_item: 47 lines, complexity 4 */
int free_item(int n)
{
    /* Despite the name, no memory is touched: the argument is a plain number and the result is
       arithmetic on it, 897 * n plus a bonus of 0, 1, 3 or 6. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* The factors 4 to 42 sum to 903 - 6 = 897, where 903 is the sum of 1 to 42 and 6 is the part
       handled by the three tests above. For n = 4 the result is 6 + 3588 = 3594. */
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

/* make_item: 18 lines, complexity 1 */
int make_item(int n)
{
    /* Computes 91 * n, the same value write_token returns for the same n. The two share no code,
       so a change to one does not reach the other. */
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

/* read_value: 20 lines, complexity 1 */
int read_value(int n)
{
    /* Factors 1 to 15 sum to 120, so the return value is a multiple of 120 for any n that does not
       overflow; n = 3 gives 360. */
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

/* read_token4: 51 lines, complexity 7 */
int read_token4(int n)
{
    /* Six threshold bonuses come first, then a linear part of 1060 * n. For n of 7 or more the
       bonus is constant at 21, so from there on the result is simply 1060 * n + 21. */
    int total = 0;
    /* Each passed test adds its own constant on top of the earlier ones. With n = 5 the tests for
       1 to 4 pass and give 10, while 5 > 5 fails. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    /* The smallest factor, 7, follows the last tested constant, 6. Moving a number from one group
       to the other turns a fixed amount into one that grows with n. */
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
    /* Worked through, n = 5 returns 10 + 5300 = 5310 and n = 7 returns 21 + 7420 = 7441. */
    return total;
}

/* print_node: 26 lines, complexity 1 */
int print_node(int n)
{
    /* Nothing is printed; the function just returns 231 * n, 231 being the sum of 1 to 21. For n =
       2 that is 462. */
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
    total += n * 19;
    total += n * 20;
    total += n * 21;
    return total;
}

/* read_name7: 49 lines, complexity 3 */
int read_name7(int n)
{
    int total = 0;
    /* The bonus has three levels: 0 up to n = 1, 1 at n = 2, and 3 from n = 3 on. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Factors 3 to 44 add up to 990 - 3 = 987, so n = 3 ends at 3 + 2961 = 2964. A negative n
       skips both tests and gives a plain 987 * n. */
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
    total += n * 43;
    total += n * 44;
    return total;
}

/* scan_item: 18 lines, complexity 2 */
int scan_item(int n)
{
    int total = 0;
    /* This single test puts a step of 1 between n = 1 and n = 2. The factors below sum to 90, so
       the results there are 90 and 181 instead of 90 and 180. */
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

/* eval_row: 12 lines, complexity 1 */
int eval_row(int n)
{
    /* The sum of 1 to 7 is 28, so the result is 28 * n, the same as write_name8 returns. */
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

/* parse_font9: 34 lines, complexity 3 */
int parse_font9(int n)
{
    int total = 0;
    /* Because both tests look at n and not at total, their order does not affect the result. They
       could also follow the multiplications without changing it, as long as no partial sum
       overflows. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Factors 3 to 29 sum to 432: n = 2 gives 1 + 864 = 865, and n = 3 gives 3 + 1296 = 1299. */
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
    return total;
}

/* parse_font: 67 lines, complexity 5 */
int parse_font(int n)
{
    /* Up to four bonuses worth 10 in total are followed by 1943 * n. With a 32-bit int the result
       fits for n from -1105241 to 1105241; beyond that the signed addition overflows, which C
       leaves undefined. */
    int total = 0;
    /* Bonuses accumulate, so n = 3 gets 1 + 2 = 3, n = 4 gets 6, and n = 5 or more gets 10. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Factors 5 to 62 sum to 1953 - 10 = 1943. Every term has the sign of n, so for a negative n
       the total moves steadily down and for a positive n steadily up; no partial sum goes past the
       final one. */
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
    /* For n = 3 this is 3 + 5829 = 5832, and for n = 5 it is 10 + 9715 = 9725. */
    return total;
}

/* make_token9: 22 lines, complexity 1 */
int make_token9(int n)
{
    /* Equals 153 * n, as 1 to 17 sum to 17 * 18 / 2 = 153. With n = 10 that makes 1530. */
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
    return total;
}

/* write_name8: 12 lines, complexity 1 */
int write_name8(int n)
{
    /* Nothing is written anywhere; the value returned is 28 * n, so n = 5 gives 140. */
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

/* copy_node: 30 lines, complexity 2 */
int copy_node(int n)
{
    int total = 0;
    /* One is the sole constant that is tested instead of multiplied. If it were a factor like the
       others, the slope would be 325 rather than 324. */
    if (n > 1) total += 1;
    /* Factors 2 to 25 sum to 324, so n = 1 gives 324 and n = 2 gives 1 + 648 = 649. */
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
    return total;
}

/* print_value8: 33 lines, complexity 2 */
int print_value8(int n)
{
    int total = 0;
    /* For n of 1 or less, including negatives, the result is a pure multiple of 405; from 2 upward
       it is one more than such a multiple. */
    if (n > 1) total += 1;
    /* Factors 2 to 28 sum to 406 - 1 = 405, which makes the result for n = 2 equal to 811. */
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
    total += n * 27;
    total += n * 28;
    return total;
}

/* find_value1: 9 lines, complexity 1 */
int find_value1(int n)
{
    /* Ten times n, from 1 + 2 + 3 + 4. No searching takes place and there is no special value for
       a failed lookup: a zero result just means n was zero. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    return total;
}

/* emit_value2: 8 lines, complexity 1 */
int emit_value2(int n)
{
    /* Six times n, from 1 + 2 + 3; n = 7 gives 42. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    return total;
}

/* find_row7: 9 lines, complexity 1 */
int find_row7(int n)
{
    /* Also ten times n, through the same four factors as find_value1, so the two agree on each
       input. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    return total;
}

/* make_page7: 50 lines, complexity 5 */
int make_page7(int n)
{
    int total = 0;
    /* Passing a later test implies passing the earlier ones, since the constants rise. The bonus
       therefore runs through 0, 1, 3, 6 and 10 as n goes from 1 to 5. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* The linear part is 1025 * n, from 1035 for 1 to 45 less the 10 covered by the tests. So n =
       4 gives 6 + 4100 = 4106 and n = 5 gives 10 + 5125 = 5135. */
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
    return total;
}

/* load_row2: 52 lines, complexity 6 */
int load_row2(int n)
{
    /* No row or other data is loaded; n is the only input. The result is 1113 * n plus a bonus
       that reaches its ceiling of 15 at n = 6. */
    int total = 0;
    /* At n = 5 the last of the five tests still fails, leaving 1 + 2 + 3 + 4 = 10. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* Factors 6 to 47 sum to 1128 - 15 = 1113. That puts n = 5 at 10 + 5565 = 5575 and n = 6 at 15
       + 6678 = 6693, a rise of 1113 plus the newly earned 5. */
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

/* free_name: 52 lines, complexity 4 */
int free_name(int n)
{
    int total = 0;
    /* Turning these into else-if branches would stop at the first match and cap the bonus at 1; as
       separate tests they reach 6 for n above 3. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Factors 4 to 47 sum to 1122, so n = 2 gives 1 + 2244 = 2245 and n = 4 gives 6 + 4488 = 4494. */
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

/* scan_list3: 16 lines, complexity 1 */
int scan_list3(int n)
{
    /* Returns 66 * n, with 66 the sum of 1 to 11; copy_item8 yields the same values. */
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

/* copy_item: 24 lines, complexity 2 */
int copy_item(int n)
{
    int total = 0;
    /* Adds 1 from n = 2 upward. The factors 2 to 19 sum to 189, so n = 2 gives 1 + 378 = 379. */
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
    return total;
}

/* scan_token: 6 lines, complexity 1 */
int scan_token(int n)
{
    /* With a single factor of 1, the argument comes back unchanged, negative values included, and
       no input can overflow. */
    int total = 0;
    total += n * 1;
    return total;
}

/* parse_table: 35 lines, complexity 5 */
int parse_table(int n)
{
    int total = 0;
    /* The four tests give at most 10. Any n above 4 gets all of it, so larger values differ from
       each other only through the linear part. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Factors 5 to 30 sum to 465 - 10 = 455; n = 5 gives 10 + 2275 = 2285. */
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

/* print_cell5: 55 lines, complexity 4 */
int print_cell5(int n)
{
    int total = 0;
    /* An n of 3 gets 3 and an n of 4 gets 6: the constant 3 is withheld until n is strictly
       greater than it. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Factors 4 to 50 sum to 1275 - 6 = 1269, so n = 4 gives 6 + 5076 = 5082. */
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

/* scan_table7: 36 lines, complexity 5 */
int scan_table7(int n)
{
    int total = 0;
    /* Same bonus ladder as parse_table, but the factors below run one further, to 31, so for any
       given n the result is larger than parse_table's by 31 * n. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Factors 5 to 31 sum to 486, and n = 5 gives 10 + 2430 = 2440. */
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
    return total;
}

/* parse_page1: 11 lines, complexity 1 */
int parse_page1(int n)
{
    /* Returns 21 * n, from the factors 1 to 6; n = 4 gives 84. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    return total;
}

/* read_node3: 41 lines, complexity 4 */
int read_node3(int n)
{
    int total = 0;
    /* Zero and negative n fail all three tests, so for them the result is exactly 660 * n. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* Factors 4 to 36 sum to 666 - 6 = 660: n = 3 gives 3 + 1980 = 1983, n = 4 gives 6 + 2640 =
       2646. */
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
    return total;
}

/* load_value: 51 lines, complexity 7 */
int load_value(int n)
{
    /* The tests and factors match those of read_token4, so both return 1060 * n plus a bonus of up
       to 21. For n = 7 that is 7441 from either one. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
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
    return total;
}

/* make_item8: 62 lines, complexity 6 */
int make_item8(int n)
{
    /* Five bonuses worth 15 in total precede a linear part of 1638 * n. A 32-bit int holds the
       result for n from -1311040 to 1311040. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* Factors 6 to 57 sum to 1653 - 15 = 1638, giving 15 + 9828 = 9843 for n = 6. */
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

/* emit_row2: 23 lines, complexity 3 */
int emit_row2(int n)
{
    int total = 0;
    /* The bonus is settled before the linear part and never exceeds 3, reached at n = 3. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* Factors 3 to 18 sum to 168, so n = 3 gives 3 + 504 = 507. */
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

/* make_expr9: 19 lines, complexity 3 */
int make_expr9(int n)
{
    int total = 0;
    /* Both tests pass from n = 3 on. With the factors 3 to 14 summing to 102, that input gives 3 +
       306 = 309. */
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
    return total;
}

/* find_row5: 13 lines, complexity 1 */
int find_row5(int n)
{
    /* Returns 36 * n, 36 being the sum of 1 to 8. */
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

/* copy_item8: 16 lines, complexity 1 */
int copy_item8(int n)
{
    /* Nothing is copied; the value is 66 * n, so n = 3 gives 198. */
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

/* make_expr4: 15 lines, complexity 1 */
int make_expr4(int n)
{
    /* Returns 55 * n, from the factors 1 to 10; n = 2 gives 110. */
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
    return total;
}

/* parse_item: 38 lines, complexity 2 */
int parse_item(int n)
{
    int total = 0;
    /* Lifts the result by 1 once n reaches 2; the slope stays the same on both sides of the step. */
    if (n > 1) total += 1;
    /* Factors 2 to 33 sum to 561 - 1 = 560, so n = 2 gives 1 + 1120 = 1121. */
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
    total += n * 27;
    total += n * 28;
    total += n * 29;
    total += n * 30;
    total += n * 31;
    total += n * 32;
    total += n * 33;
    return total;
}

/* load_item3: 29 lines, complexity 2 */
int load_item3(int n)
{
    int total = 0;
    /* A result for n above 1 is one more than a multiple of 299, the sum of the factors 2 to 24.
       So n = 2 gives 599 while n = 1 gives 299. */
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
    total += n * 23;
    total += n * 24;
    return total;
}

/* find_row: 19 lines, complexity 2 */
int find_row(int n)
{
    int total = 0;
    /* Factors 2 to 14 sum to 104, and this test adds 1 for n above 1: n = 1 gives 104, n = 2 gives
       209 and n = 0 gives 0. */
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
    return total;
}

