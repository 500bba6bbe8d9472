#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program for arm64 Linux, built and tested on this x86-64 machine
# (scripts/qemu_stage.sh says how). On an arm64 machine none of this is
# needed: scripts/run.sh and scripts/test.sh build and test natively.
exec bash "$(dirname "$0")/qemu_stage.sh" arm64
