#!/bin/sh
# Builds libc++, libc++abi and libunwind for wasm32-wasi with WebAssembly exceptions, from Debian's own
# llvm-toolchain-19 source package. Debian's wasm32 runtime is built without exceptions, and the game's
# loaders throw. The result is cached: a second run with the same source version does nothing.
#   tools/web/build-runtime.sh OUT_DIR [JOBS]
set -eu
out=$(realpath -m "$1")
jobs=${2:-2}
llvm=19
work="$out/runtime-work"
runtime="$out/runtime"
stubs=$(realpath "$(dirname "$0")/wasi-stubs")

version=$(dpkg-query -W -f='${Version}' "clang-$llvm")
# The runtime is built again when the compiler's version, this script or the stubs change.
recipe=$(cat "$0" "$stubs"/*.c "$stubs"/include/*.h "$stubs"/include/sys/*.h | sha256sum | cut -c1-16)
key="llvm-toolchain-$llvm $version, recipe $recipe"
stamp="$runtime/built-from"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
  echo "wasm runtime: cached in $runtime ($(cat "$stamp"))"
  exit 0
fi

# An apt state of our own, with deb-src entries made from the machine's own deb entries: the machine's
# sources and lists stay untouched.
apt="$work/apt"
rm -rf "$apt"
mkdir -p "$apt/etc/sources.list.d" "$apt/etc/preferences.d" "$apt/state/lists/partial" "$apt/cache/archives/partial"
: > "$apt/etc/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt/etc/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >> "$apt/etc/sources.list"
done
aptopts="-o Dir::Etc=$apt/etc -o Dir::State=$apt/state -o Dir::Cache=$apt/cache -o Debug::NoLocking=1 -o APT::Sandbox::User=root -qq"

src="$work/source"
mkdir -p "$src"
if ! ls "$src"/llvm-toolchain-${llvm}_*.orig.tar.xz >/dev/null 2>&1; then
  echo "wasm runtime: fetching the llvm-toolchain-$llvm source package"
  apt-get $aptopts update
  (cd "$src" && apt-get $aptopts source --download-only "llvm-toolchain-$llvm=$version")
fi

# Only the runtimes and the CMake modules they share are unpacked.
tree="$work/llvm"
rm -rf "$tree"
mkdir -p "$tree"
echo "wasm runtime: unpacking libcxx, libcxxabi, libunwind"
tar -xJf "$src"/llvm-toolchain-${llvm}_*.orig.tar.xz -C "$tree" --strip-components=1 --wildcards \
  '*/libcxx/*' '*/libcxxabi/*' '*/libunwind/*' '*/runtimes/*' '*/cmake/*' '*/llvm/utils/llvm-lit/*' \
  --exclude='*/test/*' --exclude='*/benchmarks/*' --exclude='*/docs/*'

flags="-O2 -fno-stack-protector -fwasm-exceptions -isystem $stubs/include -include $stubs/include/wasi-missing.h"
flags="$flags -isystem $tree/libunwind/include"
build="$work/build"
rm -rf "$build" "$runtime"
cmake -S "$tree/runtimes" -B "$build" -G Ninja -Wno-dev \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER_WORKS=ON -DCMAKE_CXX_COMPILER_WORKS=ON -DLLVM_COMPILER_CHECKED=ON \
  -DCMAKE_C_COMPILER="clang-$llvm" -DCMAKE_CXX_COMPILER="clang++-$llvm" \
  -DCMAKE_AR="$(command -v llvm-ar-$llvm)" -DCMAKE_RANLIB="$(command -v llvm-ranlib-$llvm)" \
  -DCMAKE_C_COMPILER_TARGET=wasm32-unknown-wasi -DCMAKE_CXX_COMPILER_TARGET=wasm32-unknown-wasi \
  -DCMAKE_ASM_COMPILER_TARGET=wasm32-unknown-wasi \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_INSTALL_PREFIX="$runtime" \
  -DLLVM_ENABLE_RUNTIMES="libcxxabi;libcxx" \
  -DLIBCXX_USE_COMPILER_RT=ON -DLIBCXXABI_USE_COMPILER_RT=ON \
  -DLIBCXX_CXX_ABI=libcxxabi -DLIBCXX_HAS_MUSL_LIBC=ON \
  -DLIBCXX_ENABLE_STATIC_ABI_LIBRARY=ON -DLIBCXX_STATICALLY_LINK_ABI_IN_STATIC_LIBRARY=ON \
  -DLIBCXX_ENABLE_SHARED=OFF -DLIBCXXABI_ENABLE_SHARED=OFF \
  -DLIBCXX_ENABLE_EXCEPTIONS=ON -DLIBCXXABI_ENABLE_EXCEPTIONS=ON \
  -DLIBCXX_ENABLE_THREADS=OFF -DLIBCXX_HAS_PTHREAD_API=OFF \
  -DLIBCXXABI_ENABLE_THREADS=OFF -DLIBCXXABI_HAS_PTHREAD_API=OFF \
  -DLIBCXXABI_USE_LLVM_UNWINDER=OFF -DLIBCXXABI_SILENT_TERMINATE=ON \
  -DLIBCXX_ENABLE_FILESYSTEM=ON -DLIBCXX_ENABLE_TIME_ZONE_DATABASE=OFF \
  -DLIBCXX_INCLUDE_TESTS=OFF -DLIBCXXABI_INCLUDE_TESTS=OFF \
  -DLIBCXX_INCLUDE_BENCHMARKS=OFF -DLIBCXX_INCLUDE_DOCS=OFF \
  > "$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log"; exit 1; }
echo "wasm runtime: building ($jobs jobs)"
ninja -C "$build" -j "$jobs" install > "$work/build.log" 2>&1 || { grep -B2 -A12 -m3 'error' "$work/build.log"; exit 1; }
# libunwind's own build knows no wasm target; its wasm unwinder is one file that stands alone.
clang-$llvm --target=wasm32-unknown-wasi $flags -std=c11 -DNDEBUG -D_LIBUNWIND_HIDE_SYMBOLS -I"$tree/libunwind/src" \
  -c "$tree/libunwind/src/Unwind-wasm.c" -o "$build/Unwind-wasm.o"
"llvm-ar-$llvm" crs "$runtime/lib/libunwind.a" "$build/Unwind-wasm.o"
clang-$llvm --target=wasm32-unknown-wasi $flags -c "$stubs/WasiStubs.c" -o "$build/WasiStubs.o"
"llvm-ar-$llvm" crs "$runtime/lib/libwasi-stubs.a" "$build/WasiStubs.o"
echo "$key" > "$stamp"
rm -rf "$tree" "$build"
echo "wasm runtime: built into $runtime"
