#include <cstdlib>
#include <unistd.h>

namespace {

// WASI starts every program in "/"; node's runner (tools/web/run-wasi.mjs) hands over the folder it
// was started in as PWD, so relative paths on the command line mean what they mean natively.
[[gnu::constructor]] void enterWorkingDirectory()
{
    if (const char* pwd = std::getenv("PWD"); pwd && *pwd == '/') (void)::chdir(pwd);
}

}  // namespace
