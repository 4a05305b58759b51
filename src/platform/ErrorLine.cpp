#include "platform/ErrorLine.h"

#include "platform/Printable.h"

#include <cstdio>

namespace mh {

void sayLine(const std::string& line)
{
    // File names from the command line and the stores may hold anything: no control byte reaches the terminal.
    const std::string whole = "murkhollow: " + controlsEscaped(line) + "\n";
    // One call: stderr is unbuffered and locked per call, so the line goes out as one write.
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

}  // namespace mh
