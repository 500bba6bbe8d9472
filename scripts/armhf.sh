#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program for 32-bit ARM Linux with hard float (Debian's armhf, 32-bit
# Raspberry Pi OS), built and tested on this x86-64 machine
# (scripts/qemu_stage.sh says how). On an armhf machine none of this is
# needed: scripts/run.sh and scripts/test.sh build and test natively.
exec bash "$(dirname "$0")/qemu_stage.sh" armhf
