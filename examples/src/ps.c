/* src/ps.c: part of the example code base described by data/functions.tsv. */

/* find_table3: 89 lines, complexity 6 */
int find_table3(int n)
{
    /* The result depends on n alone: thresholds add a fixed bonus, then a run of products adds n
       times a constant. Above 5 the result is 3555 * n + 15, since the factors 6 to 84 sum to 3555
       and the bonuses 1 to 5 sum to 15. The heading's figures can be checked against the body: 89
       lines run from the signature to the closing brace, and complexity 6 is the five ifs plus
       one. Folding the sums into a formula would keep the result but make those figures stale. */
    int total = 0;
    /* These tests are independent, not an else-if chain, so the bonuses accumulate. With n = 3 the
       first two pass and add 1 + 2 = 3, while n > 3 fails because the comparison is strict. Zero,
       one and negative n collect no bonus. */
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* From here each step is unconditional and linear in n, so zero adds nothing and a negative n
       pulls the total down. For n = 3 the products add 3 * 3555 = 10665, giving 10668 with the
       bonus of 3. */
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
    /* The running total moves in one direction for a given sign of n, so the final value is also
       the largest in magnitude. With a 32-bit int, n = 604074 gives 2147483085, which still fits;
       one more exceeds the range, and signed overflow is undefined in C. */
    return total;
}

/* make_table: 35 lines, complexity 3 */
int make_table(int n)
{
    /* Two bonuses and the factors 3 to 30, which sum to 462, make the result 462 * n + 3 once n is
       above 2. */
    int total = 0;
    /* At n = 2 this test passes and the next one fails, so the result is 462 * 2 + 1 = 925. At n =
       3 both pass and it is 1386 + 3 = 1389. */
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

/* eval_value6: 10 lines, complexity 1 */
int eval_value6(int n)
{
    /* With no thresholds the result is strictly proportional: the factors 1 to 5 sum to 15, so n =
       4 gives 60 and n = -4 gives -60. With a 32-bit int the largest n that fits is 143165576. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    return total;
}

/* read_list3: 66 lines, complexity 5 */
int read_list3(int n)
{
    /* Above 4 the result is 1881 * n + 10, from the factors 5 to 61 and the bonuses 1 to 4. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* The last threshold marks where the bonus stops growing. n = 4 misses it and yields 7524 + 6
       = 7530, while n = 5 takes it and yields 9405 + 10 = 9415. */
    if (n > 4) total += 4;
    /* The factors start at 5 because 1 to 4 serve as the bonuses above. Each constant in the
       sequence is used once, either as a bonus or as a factor, so moving one across the boundary
       changes the result for most inputs. */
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
    return total;
}

/* parse_font7: 21 lines, complexity 2 */
int parse_font7(int n)
{
    /* A single threshold gives two cases: 135 * n up to n = 1, and 135 * n + 1 from n = 2. So 1
       maps to 135 and 2 maps to 271. */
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

/* find_cell5: 19 lines, complexity 1 */
int find_cell5(int n)
{
    /* Purely linear, with the factors 1 to 14 summing to 105. The sign of n carries through, so -2
       gives -210, and zero gives zero. */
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

/* scan_font: 32 lines, complexity 4 */
int scan_font(int n)
{
    /* The factors 4 to 27 sum to 372, and the three bonuses reach 6 in total once n is above 3. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* For n = 3 this test fails, leaving a bonus of 3 and a result of 1116 + 3 = 1119. For n = 4
       it passes, and the result is 1488 + 6 = 1494. */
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
    return total;
}

/* scan_item8: 57 lines, complexity 5 */
int scan_item8(int n)
{
    /* Thresholds match those in read_list3, but the factors end at 52 rather than 61, so the slope
       is 1368 instead of 1881. For n = 5 the result is 6840 + 10 = 6850. */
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

/* copy_value2: 14 lines, complexity 1 */
int copy_value2(int n)
{
    /* The factors 1 to 9 sum to 45, so the result is 45 * n for zero and negative input as well; n
       = 3 gives 135. */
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

/* print_name: 19 lines, complexity 2 */
int print_name(int n)
{
    /* The result is 104 * n, plus 1 when n is at least 2. For example, n = 2 gives 208 + 1 = 209. */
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
    return total;
}

/* read_list6: 37 lines, complexity 5 */
int read_list6(int n)
{
    /* Same four thresholds as read_list3 and scan_item8, with factors 5 to 32 summing to 518. For
       n = 3 two bonuses apply, giving 1554 + 3 = 1557. */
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
    return total;
}

/* emit_table: 31 lines, complexity 2 */
int emit_table(int n)
{
    /* The factors 2 to 26 sum to 350, and the single bonus applies from n = 2. So n = 1 gives 350
       and n = 10 gives 3501. */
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
    total += n * 23;
    total += n * 24;
    total += n * 25;
    total += n * 26;
    return total;
}

/* copy_value1: 22 lines, complexity 3 */
int copy_value1(int n)
{
    /* The slope is 150, from the factors 3 to 17, and the bonus is 0, 1 or 3 depending on n. */
    int total = 0;
    if (n > 1) total += 1;
    /* The second bonus stacks on the first: n = 2 gives 300 + 1 = 301, and n = 3 gives 450 + 3 =
       453. */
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
    return total;
}

/* write_token4: 27 lines, complexity 3 */
int write_token4(int n)
{
    /* Bonuses match copy_value1, but the factors continue to 22, raising the slope from 150 to
       250. For n = 3 the result is 750 + 3 = 753. */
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
    return total;
}

/* parse_name: 34 lines, complexity 3 */
int parse_name(int n)
{
    /* The factors 3 to 29 sum to 432. At n = 2 the strict second test fails, so the result is 864
       + 1 = 865. */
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
    return total;
}

/* copy_node3: 82 lines, complexity 13 */
int copy_node3(int n)
{
    /* Twelve thresholds make this the most branched function here. Above 12 the bonuses total 78
       and the result is 2925 * n + 78, so n = 13 gives 38025 + 78 = 38103. */
    int total = 0;
    /* For n from 1 to 12 the tests that pass are those with a constant below n, so the bonus is n
       * (n - 1) / 2. With n = 7 it is 1 + 2 + 3 + 4 + 5 + 6 = 21. */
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
    /* The boundary is strict, so n = 12 stops at a bonus of 66 and the result is 35100 + 66 =
       35166. */
    if (n > 12) total += 12;
    /* The linear part has slope 2925, the sum of 13 to 77. With a 32-bit int, n = 734182 is the
       largest input whose result fits, bonus included. */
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
    return total;
}

/* free_page7: 11 lines, complexity 1 */
int free_page7(int n)
{
    /* The result is 21 * n, from the factors 1 to 6, with no special case for small or negative n.
       Despite the name, the body releases nothing and has no side effects. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    return total;
}

/* copy_table: 38 lines, complexity 3 */
int copy_table(int n)
{
    /* Above 2 the result is 558 * n + 3, with 558 being the sum of 3 to 33. For n = 3 that is 1674
       + 3 = 1677. */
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
    return total;
}

/* free_cell: 32 lines, complexity 3 */
int free_cell(int n)
{
    /* The slope is 375, from the factors 3 to 27. Crossing a threshold adds a step on top of the
       slope: n = 2 gives 751 and n = 3 gives 1128, a rise of 377 rather than 375. */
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
    return total;
}

/* free_page3: 29 lines, complexity 2 */
int free_page3(int n)
{
    /* The result is 299 * n, plus 1 from n = 2 upward, so n = 2 gives 598 + 1 = 599. */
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
    total += n * 23;
    total += n * 24;
    return total;
}

/* print_token: 79 lines, complexity 11 */
int print_token(int n)
{
    /* Ten cumulative thresholds come before factors 11 to 74, which sum to 2720. Once n is above
       10 the bonus settles at 55, so n = 11 gives 29920 + 55 = 29975. */
    int total = 0;
    /* Below that plateau the bonus depends on how many tests pass. For n = 6 the first five do,
       adding 15, and the result is 16320 + 15 = 16335. */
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
    return total;
}

/* make_token6: 11 lines, complexity 1 */
int make_token6(int n)
{
    /* Computes the same value as free_page7, 21 * n, through its own copy of the steps. Neither
       calls the other, so a change to one leaves the other as it was. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    total += n * 6;
    return total;
}

/* read_font: 50 lines, complexity 8 */
int read_font(int n)
{
    /* The factors 8 to 45 sum to 1007 and the seven bonuses sum to 28, so above 7 the result is
       1007 * n + 28. For n = 8 that is 8056 + 28 = 8084. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    /* At n = 7 this test fails and the bonus stays at 21, giving 7049 + 21 = 7070. Changing it to
       >= would raise that one result by 7 and leave the others alone. */
    if (n > 7) total += 7;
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

