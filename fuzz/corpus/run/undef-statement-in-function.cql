function f(): void { (undef); }
f();
