#pragma once

namespace tolvek {

// exp and log from additions, multiplications and divisions in a fixed order, and from
// frexp, ldexp and products with powers of two, which only read or set an exponent: IEEE 754 rounds
// each of these the same way on every machine that computes double in double (as x86-64 and arm64
// do, with -ffp-contract=off), so the results are the same bits everywhere, where a library's exp
// and log may differ in the last place from one version or machine to another. Each within 3 units
// in the last place of the true value.

// e^x for x from -700 to 0.
double ReproducibleExp(double x);

// The natural logarithm of x for x from 2^-1000 to 1.
double ReproducibleLog(double x);

}  // namespace tolvek
