/*
 * Turns the command line into one kind of run and gives the process its exit code. Parsing comes
 * first, and a failure there ends with 2. Help and version are answered next, then a command word
 * picks the prefs, records or simulate runner; with no command the game opens a window or runs
 * headless. Every branch returns, so the order of the tests decides which request wins when
 * several are given.
 */
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/KeyMap.h"
#include "app/PrefsCommand.h"
#include "app/RecordsCommand.h"
#include "app/Window.h"
#include "platform/ErrorLine.h"
#include "platform/PreferencesFile.h"
#include "platform/Printable.h"
#include "sim/SimulateCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    mh::CommandLine cl;
    try {
        cl = mh::parseCommandLine(argc, argv);
    } catch (const std::exception& e) {
        mh::sayLine(std::string(e.what()) + " (see murkhollow --help)");
        return 2;
    }
    // Has to come before the general help, which would otherwise answer for `simulate` too.
    if (cl.help && !cl.command.empty() && cl.command[0] == "simulate") {
        std::cout << mh::sim::simulateUsage() << "\n" << mh::sim::simulateHelp();
        return 0;
    }
    if (cl.help) {
        std::cout << mh::usageText() << "\nkeys:\n";
        for (const auto& binding : mh::keyBindings())
            std::cout << "  " << binding.keys << "\t" << binding.action << "\n";
        return 0;
    }
    if (cl.version) {
        std::cout << "murkhollow " << MURKHOLLOW_VERSION << "\n";
        return 0;
    }
    if (!cl.command.empty()) {
        auto file = cl.prefsPath ? std::filesystem::path(*cl.prefsPath) : mh::FilePreferences::defaultLocation();
        // A runner gets only the words after the command's name: `prefs a b` hands over `a b`.
        if (cl.command[0] == "prefs")
            return mh::runPrefsCommand({cl.command.begin() + 1, cl.command.end()}, file, std::cout, std::cerr);
        if (cl.command[0] == "records")
            return mh::runRecordsCommand({cl.command.begin() + 1, cl.command.end()}, file, std::cout, std::cerr);
        if (cl.command[0] == "simulate")
            return mh::sim::runSimulateCommand({cl.command.begin() + 1, cl.command.end()}, cl.seed, cl.assets,
                                               std::cout, std::cerr);
        std::cerr << "murkhollow: unknown command '" << mh::printable(cl.command[0]) << "' (see murkhollow --help)\n";
        return 2;
    }
    if (!cl.headless) return mh::runWindow(cl);
    return mh::runHeadless(cl, mh::offscreenScreenshots(cl));
}
