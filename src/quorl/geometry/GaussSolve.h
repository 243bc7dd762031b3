// GaussSolve: dense linear systems by Gaussian elimination with complete pivoting.
#pragma once

#include <quorl/export.h>

// Solves a x = b for the n x n matrix a (row order, a[i * n + j]); a and b
// are overwritten. 1 and x the solution; 0 when the matrix is singular to
// working precision, after showing "fail" in a message box; 0 without a
// message when n < 1.
QUORL_API int GaussSolve(double* a, double* b, int n, double* x);
