#!/bin/sh
# Installs the Debian packages the build needs, only those that are missing
# (GNU Octave with its MEX headers and mkoctfile hosts the plug-ins' tests,
# drawing headless through its gnuplot toolkit with gnuplot-nox and the
# FreeFont fonts);
# with the argument "fuzz" also those of the fuzzing build (clang with its
# libFuzzer and sanitizer run-times, and clang's OpenMP).
set -e
PACKAGES="g++ make cmake libgtest-dev libgmock-dev libbenchmark-dev libopenblas-openmp-dev liblapack-dev libeigen3-dev octave liboctave-dev gnuplot-nox fonts-freefont-otf"
[ "$1" = fuzz ] && PACKAGES="$PACKAGES clang libclang-rt-dev libomp-dev"
missing=""
for p in $PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
