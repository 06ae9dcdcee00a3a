undef;
