# Cross build for wasm32-wasi with Debian's clang 19, wasi-libc and our libc++ with WebAssembly
# exceptions (tools/web/build-runtime.sh puts it in MURKHOLLOW_WASM_RUNTIME).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake from 3.27 sets WASI itself for a wasm32-wasi target; the build tests this one flag.
set(WASI TRUE)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-unknown-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-unknown-wasi)
set(CMAKE_AR llvm-ar-19 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-19 CACHE FILEPATH "")
set(CMAKE_EXECUTABLE_SUFFIX_C ".wasm")
set(CMAKE_EXECUTABLE_SUFFIX_CXX ".wasm")

if(NOT MURKHOLLOW_WASM_RUNTIME)
  set(MURKHOLLOW_WASM_RUNTIME "${CMAKE_CURRENT_LIST_DIR}/../build-web/runtime")
endif()
get_filename_component(MURKHOLLOW_WASM_RUNTIME "${MURKHOLLOW_WASM_RUNTIME}" ABSOLUTE)
set(MURKHOLLOW_WASM_RUNTIME "${MURKHOLLOW_WASM_RUNTIME}" CACHE PATH "libc++ built with wasm exceptions")
# try_compile projects see the same runtime.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MURKHOLLOW_WASM_RUNTIME)

# Our libc++ headers and archives in place of Debian's (built without exceptions), and the
# declarations of what wasi-libc lacks (tools/web/wasi-stubs, defined in libwasi-stubs.a).
set(WASI_MISSING "-include ${CMAKE_CURRENT_LIST_DIR}/../tools/web/wasi-stubs/include/wasi-missing.h")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -nostdinc++ -isystem ${MURKHOLLOW_WASM_RUNTIME}/include/c++/v1 ${WASI_MISSING}")
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions ${WASI_MISSING}")
# A real stack: the default 64 KiB would overflow silently into the heap; first, so an overflow traps.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib++ -Wl,--stack-first,-z,stack-size=8388608")
# The web preset compiles to LLVM bitcode (-flto) and the code is made at the link, as one program.
# The link leaves out the compile flags: given an optimisation level, clang runs binaryen's wasm-opt on
# the output, which drops the function names (the site's build runs wasm-opt itself, keeping the names
# aside). It must be told to keep wasm exceptions: without that it turns every try into a plain call
# and no catch ever runs.
set(WASM_LINK_EH "-Wl,-mllvm,-wasm-enable-eh -Wl,-mllvm,-exception-model=wasm")
set(CMAKE_CXX_LINK_EXECUTABLE "<CMAKE_CXX_COMPILER> ${WASM_LINK_EH} \
<CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(CMAKE_C_LINK_EXECUTABLE "<CMAKE_C_COMPILER> ${WASM_LINK_EH} \
<CMAKE_C_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(CMAKE_CXX_STANDARD_LIBRARIES
    "${MURKHOLLOW_WASM_RUNTIME}/lib/libc++.a ${MURKHOLLOW_WASM_RUNTIME}/lib/libc++abi.a \
${MURKHOLLOW_WASM_RUNTIME}/lib/libunwind.a ${MURKHOLLOW_WASM_RUNTIME}/lib/libwasi-stubs.a")

# wasm-ld takes whole archives as GNU ld does (the game's behaviours register themselves).
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Header-only packages (nlohmann-json, stb, googletest's sources) come from the machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
