/* src/main.c: part of the example code base described by data/functions.tsv. */

/* make_expr: 10 lines, complexity 1 */
int make_expr(int n)
{
    /* The five products add up to n * 15, since 1+2+3+4+5 = 15, so n = 2 gives 30, zero gives zero
       and a negative n gives a negative result. With a 32-bit int the result fits up to n =
       143165576; beyond that the signed addition overflows, which is undefined behaviour in C. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    return total;
}

/* read_row3: 39 lines, complexity 5 */
int read_row3(int n)
{
    /* Two parts feed one accumulator: fixed bonuses that depend on thresholds, then products with
       the factors 5 to 34, which sum to 585. For n = 3 the guards give 1 + 2 and the products
       1755, so the result is 1758. */
    int total = 0;
    /* The guards are separate ifs rather than an else chain, so they accumulate: n = 5 passes all
       four and gains 1+2+3+4 = 10. The comparisons are strict, so n = 1 gains nothing here. */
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
    /* The figures in the comment above the function match this body: 39 lines from signature to
       closing brace, and a complexity of four ifs plus one. Adding or removing a guard or a
       product makes them stale. */
    return total;
}

/* print_token3: 38 lines, complexity 3 */
int print_token3(int n)
{
    /* No output is produced; the result is plain arithmetic on n. The factors 3 to 33 sum to 558,
       so n = 2 passes the first guard alone and returns 1 + 1116 = 1117. */
    int total = 0;
    if (n > 1) total += 1;
    /* At n = 3 this guard joins the first one, and the bonus reaches its ceiling of 3: 1674 + 3 =
       1677. Larger values of n add nothing more through the guards. */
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

/* find_expr7: 38 lines, complexity 5 */
int find_expr7(int n)
{
    /* This is the same calculation as read_row3 without the final factor 34, so the two results
       differ by exactly n * 34. The factors 5 to 33 sum to 551. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* The last threshold is strict as well: n = 4 stops at a bonus of 6 and returns 2204 + 6 =
       2210, while n = 5 gets the full 10 and returns 2765. */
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
    return total;
}

/* free_value: 12 lines, complexity 1 */
int free_value(int n)
{
    /* No memory is touched or released; n is a number, not a handle. The factors 1 to 7 sum to 28,
       so the result is n * 28, for example 84 for n = 3. */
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

/* print_font: 33 lines, complexity 3 */
int print_font(int n)
{
    /* The factors 3 to 28 sum to 403. With n = 3 both guards pass and the result is 1209 + 3 =
       1212; with n = 1 neither does and it is 403. */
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
    return total;
}

/* copy_token: 25 lines, complexity 2 */
int copy_token(int n)
{
    /* Nothing is copied; the value is computed from n alone. The factors 2 to 20 sum to 209, so n
       = 2 returns 418 + 1 = 419. */
    int total = 0;
    /* The factor 1 appears here as a fixed bonus, not as n * 1. Turning it into a product would
       change the result for n = 0 by nothing, but for n = 2 from 419 to 420. */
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
    return total;
}

/* scan_page3: 36 lines, complexity 5 */
int scan_page3(int n)
{
    /* The factors 5 to 31 sum to 486, and the guards add up to 10 on top. For n = 5 that makes
       2430 + 10 = 2440. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* From here on the terms scale with n and have no condition, so they also run for zero and
       negative input, where the guards above contribute nothing: n = -1 returns -486. */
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

/* find_name: 30 lines, complexity 4 */
int find_name(int n)
{
    /* Three guards give at most 1+2+3 = 6, and the factors 4 to 25 sum to 319. For n = 3 the third
       guard still fails, so the result is 957 + 3 = 960; for n = 4 it is 1276 + 6 = 1282. */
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
    return total;
}

/* copy_font8: 25 lines, complexity 2 */
int copy_font8(int n)
{
    /* The guard and the factors 2 to 20 are the same as in copy_token, so both functions return
       the same value for the same n. A change to one ends that match unless it is made in the
       other too. */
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
    return total;
}

/* find_table5: 10 lines, complexity 1 */
int find_table5(int n)
{
    /* Same terms as make_expr: the result is n * 15, so n = 4 gives 60. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    return total;
}

/* emit_cell: 32 lines, complexity 2 */
int emit_cell(int n)
{
    /* The factors 2 to 27 sum to 377. The single guard adds 1 from n = 2 upwards, which makes 754
       + 1 = 755 for n = 2, but plain 377 for n = 1. */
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
    total += n * 27;
    return total;
}

/* print_expr: 13 lines, complexity 1 */
int print_expr(int n)
{
    /* Without guards the result is strictly proportional to n: the factors 1 to 8 sum to 36, so
       doubling n doubles the result, as with 36 for n = 1 and 72 for n = 2. */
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

/* print_value3: 42 lines, complexity 3 */
int print_value3(int n)
{
    /* The factors 3 to 37 sum to exactly 700, which makes results easy to check by eye: n = 1
       gives 700, n = 2 gives 1401 and n = 3 gives 2103. */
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
    return total;
}

/* free_table: 101 lines, complexity 7 */
int free_table(int n)
{
    /* Six guards come before the factors 7 to 96, which sum to 4635. With a 32-bit int the result
       fits up to n = 463319; a larger n overflows the signed total. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* From n = 7 on the bonus is complete at 1+2+3+4+5+6 = 21, so n = 7 returns 32445 + 21 =
       32466. For n = 6 this guard fails and the bonus stays at 15. */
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
    return total;
}

/* write_node: 19 lines, complexity 3 */
int write_node(int n)
{
    /* The factors 3 to 14 sum to 102. For n = 3 both guards pass, giving 306 + 3 = 309. */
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
    return total;
}

/* write_node4: 32 lines, complexity 2 */
int write_node4(int n)
{
    /* This has the same guard and the same factors 2 to 27 as emit_cell, so the two agree for the
       same n, for example 755 for n = 2. */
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
    total += n * 27;
    return total;
}

/* write_table: 19 lines, complexity 1 */
int write_table(int n)
{
    /* The factors 1 to 14 sum to 14 * 15 / 2 = 105, so the result is n * 105. Unlike write_node,
       which ends at the same factor, the first two terms here scale with n too. */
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

/* print_item: 41 lines, complexity 3 */
int print_item(int n)
{
    /* The factors 3 to 36 sum to 663. For n = 2 the first guard alone passes, giving 1326 + 1 =
       1327. */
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
    return total;
}

/* scan_value: 89 lines, complexity 10 */
int scan_value(int n)
{
    /* Nine thresholds are followed by the factors 10 to 84, which sum to 3525. With a 32-bit int,
       n may go up to 609215 before the signed total overflows. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    if (n > 7) total += 7;
    if (n > 8) total += 8;
    /* The bonus climbs in steps as n grows and is full at n = 10, where it is 45 and the result is
       35250 + 45 = 35295. At n = 9 it is still 36. */
    if (n > 9) total += 9;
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

/* emit_row: 47 lines, complexity 7 */
int emit_row(int n)
{
    /* The guards are those of free_table, but the products stop at the factor 42. The factors 7 to
       42 sum to 882, so n = 7 returns 6174 + 21 = 6195. */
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
    return total;
}

/* scan_node4: 10 lines, complexity 1 */
int scan_node4(int n)
{
    /* The same sum as make_expr and find_table5, n * 15, so n = -2 gives -30. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    total += n * 5;
    return total;
}

/* write_row2: 12 lines, complexity 1 */
int write_row2(int n)
{
    /* The same terms as free_value, n * 28, so n = 5 gives 140. */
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

/* read_node7: 26 lines, complexity 2 */
int read_node7(int n)
{
    /* One factor longer than copy_token: the factors 2 to 21 sum to 230. For n = 2 the guard adds
       1 and the result is 461; for n = 0 it is 0. */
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

