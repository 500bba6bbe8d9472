# SPDX-License-Identifier: MIT
# The arithmetic operations are inline and pass the working value from one to
# the next in an x87 register. GCC's total scalarisation would split each
# 16-byte WorkingValue temporary into its two fields and force it through
# memory between every two operations; keep it to aggregates of 8 bytes.
target_compile_options(tarvenox_arith PUBLIC
  $<$<CXX_COMPILER_ID:GNU>:--param=sra-max-scalarization-size-Ospeed=8>
  $<$<CXX_COMPILER_ID:GNU>:--param=sra-max-scalarization-size-Osize=8>)
