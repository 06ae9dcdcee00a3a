/* src/parser.c: part of the example code base described by data/functions.tsv. */

/* read_row: 16 lines, complexity 2 */
int read_row(int n)
{
    /* The result is built in one local accumulator that must start at zero, because the lines
       below do nothing but add to it. The factors 2 to 11 sum to 65, so n = 2 returns 130 + 1 =
       131. */
    int total = 0;
    /* The comparison is strict: n = 1 misses the bonus and returns 65. Zero and negative values
       miss it too, so for them the result is simply n * 65. */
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

/* load_table: 34 lines, complexity 5 */
int load_table(int n)
{
    /* Nothing is loaded; n is the sole input and the return value the sole effect. The four guards
       give at most 10, and the factors 5 to 29 sum to 425, so n = 5 returns 2125 + 10 = 2135. */
    int total = 0;
    /* Because these are independent ifs, a value that passes a higher threshold has also passed
       the lower ones. For n = 3 the first two add 1 + 2 and the result is 1275 + 3 = 1278. An else
       chain would stop after the first match and give 1276. */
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
    return total;
}

/* write_page: 37 lines, complexity 5 */
int write_page(int n)
{
    /* This is load_table extended by the factors 30, 31 and 32, so its result is larger by n * 93.
       The factors 5 to 32 sum to 518. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* Once n exceeds 4 the bonus is constant at 10, and raising n by one raises the result by
       exactly 518: n = 5 gives 2600 and n = 6 gives 3118. */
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

/* emit_token: 122 lines, complexity 12 */
int emit_token(int n)
{
    /* Eleven thresholds are followed by the factors 12 to 117. The factors 1 to 117 sum to 6903,
       and the first eleven account for 66 of that, which leaves 6837 as the multiplier of n. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* For n = 6 this guard fails while the five before it pass, so the bonus is 1+2+3+4+5 = 15 and
       the result is 41022 + 15 = 41037. */
    if (n > 6) total += 6;
    if (n > 7) total += 7;
    if (n > 8) total += 8;
    if (n > 9) total += 9;
    if (n > 10) total += 10;
    /* The bonus is complete only from n = 12 on, where it is 66 and the result is 82044 + 66 =
       82110. At n = 11 the strict comparison leaves it at 55. */
    if (n > 11) total += 11;
    /* The products start at the factor right after the last guarded number, so the numbers 1 to
       117 are used once each, either as a bonus or as a factor. A new guard for 12 would have to
       replace this line to keep that pattern. */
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
    /* The multiplier 6837 sets the usable range: with a 32-bit int the total fits up to n =
       314097, and past that the signed addition overflows, which C leaves undefined. Callers with
       larger values need a wider type for both the products and the total. */
    return total;
}

/* eval_cell: 52 lines, complexity 5 */
int eval_cell(int n)
{
    /* The factors 5 to 47 sum to 1118, and the guards add up to 10. For n = 4 the last guard
       fails, so the result is 4472 + 6 = 4478. */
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
    return total;
}

/* scan_font9: 9 lines, complexity 1 */
int scan_font9(int n)
{
    /* The factors 1 to 4 sum to 10, so the result is n * 10 for positive, zero and negative n
       alike; n = 7 gives 70. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    total += n * 4;
    return total;
}

/* write_list: 50 lines, complexity 5 */
int write_list(int n)
{
    /* No list is involved; the function works on the number n alone. The factors 5 to 45 sum to
       1025, so n = 5 returns 5125 + 10 = 5135. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    /* This guard makes the last jump in the bonus: going from n = 4 to n = 5 adds 4 on top of the
       regular 1025, from 4106 to 5135. */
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
    return total;
}

/* eval_token: 103 lines, complexity 7 */
int eval_token(int n)
{
    /* Six guards are followed by the factors 7 to 98. The factors 1 to 98 sum to 4851, and taking
       off the guarded 21 leaves a multiplier of 4830. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    /* With n = 7 all six guards pass and the result is 33810 + 21 = 33831. With n = 6 this one
       fails and the result is 28980 + 15 = 28995. */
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
    total += n * 97;
    total += n * 98;
    /* With a 32-bit int the total stays in range up to n = 444613. The terms all have the same
       sign once n is positive, so the running total only grows and the final value is the one that
       decides whether it fits. */
    return total;
}

/* load_cell: 40 lines, complexity 5 */
int load_cell(int n)
{
    /* The factors 5 to 35 sum to 620. For n = 2 the first guard alone passes, giving 1240 + 1 =
       1241; for n = 5 all four do, giving 3100 + 10 = 3110. */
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
    return total;
}

/* eval_row8: 29 lines, complexity 2 */
int eval_row8(int n)
{
    /* The factors 2 to 24 sum to 299, one less than the 300 for 1 to 24, because the 1 is granted
       as a fixed bonus by the guard. So n = 2 gives 599, not 600. */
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

/* emit_list: 16 lines, complexity 2 */
int emit_list(int n)
{
    /* The guard and the factors 2 to 11 repeat those of read_row, so both return the same value
       for the same n, such as 196 for n = 3. Changing a term here makes the two diverge. */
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

/* copy_row: 30 lines, complexity 2 */
int copy_row(int n)
{
    /* One factor longer than eval_row8: the added 25 brings the multiplier to 324, so n = 2
       returns 648 + 1 = 649. */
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
    return total;
}

/* make_token: 8 lines, complexity 1 */
int make_token(int n)
{
    /* The shortest sum here: 1+2+3 = 6, so the result is n * 6 and n = 4 gives 24. */
    int total = 0;
    total += n * 1;
    total += n * 2;
    total += n * 3;
    return total;
}

/* copy_font9: 46 lines, complexity 3 */
int copy_font9(int n)
{
    /* The two guards give at most 3, and the factors 3 to 41 sum to 861 - 3 = 858. For n = 3 that
       makes 2574 + 3 = 2577. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* The products do not depend on the guards, so they make up the whole result when n is 1 or
       less: n = 1 returns 858 and n = -1 returns -858. */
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
    return total;
}

/* write_item: 22 lines, complexity 1 */
int write_item(int n)
{
    /* There is no threshold here, so the result is a plain multiple of n. The factors 1 to 17 sum
       to 17 * 18 / 2 = 153, and n = 2 gives 306. */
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

/* eval_list4: 21 lines, complexity 1 */
int eval_list4(int n)
{
    /* The same sum as write_item without the factor 17: 16 * 17 / 2 = 136, so n = 2 gives 272,
       which is 34 less than write_item returns. */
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

/* load_name: 47 lines, complexity 5 */
int load_name(int n)
{
    /* The factors 5 to 42 sum to 903 - 10 = 893. For n = 5 the full bonus of 10 applies and the
       result is 4465 + 10 = 4475; for n = 1 none of it does and the result is 893. */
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

/* eval_item: 75 lines, complexity 9 */
int eval_item(int n)
{
    /* Eight thresholds are followed by the factors 9 to 70, which sum to 2485 - 36 = 2449. The
       bonus thus ranges from 0 to 36 while the products dominate from n = 1 on. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    if (n > 5) total += 5;
    if (n > 6) total += 6;
    if (n > 7) total += 7;
    /* This guard first passes at n = 9, where the bonus reaches 36 and the result is 22041 + 36 =
       22077. At n = 8 the bonus is 28 and the result 19592 + 28 = 19620. */
    if (n > 8) total += 8;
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
    /* With a 32-bit int the result fits up to n = 876881. The bonus is too small to move that
       limit, since the products leave 2078 to spare there. */
    return total;
}

/* make_name9: 12 lines, complexity 1 */
int make_name9(int n)
{
    /* No string is built; the return value is the number n * 28, from the factors 1 to 7. For n =
       10 it is 280. */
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

/* write_name: 45 lines, complexity 3 */
int write_name(int n)
{
    /* The factors 3 to 40 sum to 820 - 3 = 817. For n = 3 both guards pass, so the result is 2451
       + 3 = 2454; for n = 2 it is 1634 + 1 = 1635. */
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
    return total;
}

/* copy_row5: 44 lines, complexity 5 */
int copy_row5(int n)
{
    /* The factors 5 to 39 sum to 780 - 10 = 770. The four guards add their full 10 from n = 5 on,
       so n = 5 returns 3850 + 10 = 3860. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    /* For n = 4 this is the last guard that passes, leaving the bonus at 1+2+3 = 6 and the result
       at 3080 + 6 = 3086. */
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
    return total;
}

/* emit_node5: 29 lines, complexity 2 */
int emit_node5(int n)
{
    /* The guard and the factors 2 to 24 match those of eval_row8, so the results agree for the
       same n: 599 for n = 2 and 898 for n = 3. */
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

/* write_row: 57 lines, complexity 7 */
int write_row(int n)
{
    /* The factors 7 to 52 sum to 1378 - 21 = 1357. With a 32-bit int the total fits up to n =
       1582522. */
    int total = 0;
    /* The six guards test n itself and never the running total, so their order does not affect the
       result. For n = 7 they add 21, and the function returns 9499 + 21 = 9520. */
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
    total += n * 47;
    total += n * 48;
    total += n * 49;
    total += n * 50;
    total += n * 51;
    total += n * 52;
    return total;
}

/* parse_item3: 19 lines, complexity 2 */
int parse_item3(int n)
{
    /* The factors 2 to 14 sum to 104. For n = 2 the guard passes and the result is 208 + 1 = 209;
       for n = 1 it is 104. */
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

/* find_page8: 82 lines, complexity 6 */
int find_page8(int n)
{
    /* Five thresholds are followed by the factors 6 to 77. The factors 1 to 77 sum to 3003, and
       the guarded 15 comes off, which leaves a multiplier of 2988. */
    int total = 0;
    if (n > 1) total += 1;
    if (n > 2) total += 2;
    if (n > 3) total += 3;
    if (n > 4) total += 4;
    /* At n = 6 this guard completes the bonus of 15, for a result of 17928 + 15 = 17943. At n = 5
       the bonus is 10 and the result is 14950. */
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
    /* There is no search and no "not found" value: the return is the computed total, and 0 means
       that n was 0. With a 32-bit int it stays in range up to n = 718702. */
    return total;
}

/* copy_list: 39 lines, complexity 3 */
int copy_list(int n)
{
    /* The factors 3 to 34 sum to 595 - 3 = 592. For n = 3 both guards pass and the result is 1776
       + 3 = 1779. */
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
    return total;
}

/* emit_value1: 81 lines, complexity 11 */
int emit_value1(int n)
{
    /* Ten thresholds are followed by the factors 11 to 76, which sum to 2926 - 55 = 2871. For n at
       or below 1 no guard passes and the result is exactly n * 2871. */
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
    /* The bonus reaches its full 55 at n = 11, where the result is 31581 + 55 = 31636. At n = 10
       this guard still fails, so the result is 28710 + 45 = 28755. */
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
    total += n * 75;
    total += n * 76;
    /* With a 32-bit int the total fits up to n = 747991; one more would overflow the signed
       addition. */
    return total;
}

/* read_token: 35 lines, complexity 3 */
int read_token(int n)
{
    /* The factors 3 to 30 sum to 465 - 3 = 462, and the guards add up to 3. For n = 3 the result
       is 1386 + 3 = 1389. */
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

/* find_font3: 12 lines, complexity 1 */
int find_font3(int n)
{
    /* The same terms as make_name9: n * 28, so n = -1 gives -28. */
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

/* find_node2: 18 lines, complexity 1 */
int find_node2(int n)
{
    /* The factors 1 to 13 sum to 13 * 14 / 2 = 91. With no guards, the result is proportional to
       n, and n = 3 gives 273. */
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

/* parse_token5: 44 lines, complexity 3 */
int parse_token5(int n)
{
    /* The factors 3 to 39 sum to 780 - 3 = 777, so n = 1 returns 777 and n = 3 returns 2331 + 3 =
       2334. */
    int total = 0;
    if (n > 1) total += 1;
    /* For n = 2 this guard fails and the first alone counts, so the result is 1554 + 1 = 1555.
       Writing >= instead would raise that to 1557. */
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
    return total;
}

/* read_table: 28 lines, complexity 3 */
int read_table(int n)
{
    /* The factors 3 to 23 sum to 276 - 3 = 273. For n = 3 both guards pass, giving 819 + 3 = 822,
       while n = 0 gives 0. */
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
    return total;
}

