#pragma once

#include "Platform/foundation/Bundle.h"
#include "Quillory/feedback/ConsoleSource.h"
#include "Quillory/feedback/ScreenFacts.h"
#include "Quillory/release/ReleaseConfiguration.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillory {

// The facts about the application and the machine that a report may carry:
// bundle names and versions (class functions), system facts gathered once
// each and kept, the application's recent log messages and a dump of its own
// preferences. A profile may be used on one background thread; its screens
// are taken when it is made, on the main thread.
class QYSystemProfile {
public:
    // Where the facts come from; tests give their own.
    struct Sources {
        // The folder under which "proc" and "sys" are read.
        QString systemRoot = QStringLiteral("/");
        // The volume whose sizes are reported.
        QString homePath;
        std::vector<ScreenFacts> screens;
        std::shared_ptr<ConsoleSource> console;
        // The application whose log and preferences are read.
        platform::Bundle application = platform::Bundle::main();

        // The running system: "/", the home folder, the screens now (none off
        // the main thread), the journal and the application's bundle.
        static Sources current();
    };

    static constexpr const char* QYCFBundleNameKey = "CFBundleName";
    // Spelled as the kit has always exported it.
    static constexpr const char* QYCFBudleIdentifierKey = "CFBundleIdentifier";
    static constexpr const char* QYCFBundleExecutableKey = "CFBundleExecutable";
    static constexpr const char* QYCFBundleVersionKey = "CFBundleVersion";
    static constexpr const char* QYCFBundleLongVersionKey = "CFBundleLongVersionString";
    static constexpr const char* QYCFBundleShortVersionKey = "CFBundleShortVersionString";
    static constexpr const char* QYUpdateFeedURLInfoKey = "UpdateFeedURL";
    static constexpr const char* QYUpdatePublicKeyInfoKey = "UpdatePublicKey";
    static constexpr const char* sandboxVariable = "APP_SANDBOX_CONTAINER_ID";

    explicit QYSystemProfile(Sources sources = Sources::current());

    // The edition word of this build.
    static QString platform();
    static QString device();
    static std::optional<QString> bundleName(const platform::Bundle& bundle = platform::Bundle::main());
    // "<name> <edition> (<device>)".
    static QString extendedBundleName(const platform::Bundle& bundle = platform::Bundle::main());
    static std::optional<QString> bundleExecutable(const platform::Bundle& bundle = platform::Bundle::main());
    static std::optional<QString> bundleVersion(const platform::Bundle& bundle = platform::Bundle::main());
    static std::optional<QString> bundleLongVersion(const platform::Bundle& bundle = platform::Bundle::main());
    static std::optional<QString> bundleShortVersion(const platform::Bundle& bundle = platform::Bundle::main());
    // The long version, else the short one, else the bundle version.
    static std::optional<QString> bundleBestVersion(const platform::Bundle& bundle = platform::Bundle::main());
    static std::optional<QString> bundleIdentifier(const platform::Bundle& bundle = platform::Bundle::main());
    // Empty when the bundle names none.
    static QString bundleUpdateFeedURL(const platform::Bundle& bundle = platform::Bundle::main());
    static QString bundleUpdatePublicKey(const platform::Bundle& bundle = platform::Bundle::main());
    // Only a hint (the variable can be set by anyone): it turns the updater
    // off and decides nothing else.
    static bool isSandboxingEnabled();

    // A byte count in decimal units of the current locale ("17.18 GB"), as
    // the memory and disk facts show it.
    static QString byteCountText(long long bytes);
    static QString screenText(const ScreenFacts& screen);
    // One console line: "<date> <sender>: <message>\n".
    static QString consoleLine(const QDateTime& time, const QString& sender, const QString& message);

    // Each fact is computed on its first read and kept; setting one replaces it
    // (none makes the next read compute it again).
    QString processName();
    QString systemVersion();
    // Spelled as the report labels it.
    QString langage();
    QString hardwareModel();
    QString totalProcessors();
    QString activeProcessors();
    QString totalMemory();
    QString CPUis64bits();
    QString CPUModel();
    QString CPUCount();
    QString CPUFrequency();
    QString busFrequency();
    std::vector<QString> GPUModels();
    QString totalDiskSpace();
    QString freeDiskSpace();
    std::vector<QString> screens();
    void setProcessName(std::optional<QString> value) { processNameFact = std::move(value); }
    void setSystemVersion(std::optional<QString> value) { systemVersionFact = std::move(value); }
    void setLangage(std::optional<QString> value) { langageFact = std::move(value); }
    void setHardwareModel(std::optional<QString> value) { hardwareModelFact = std::move(value); }
    void setTotalProcessors(std::optional<QString> value) { totalProcessorsFact = std::move(value); }
    void setActiveProcessors(std::optional<QString> value) { activeProcessorsFact = std::move(value); }
    void setTotalMemory(std::optional<QString> value) { totalMemoryFact = std::move(value); }
    void setCPUis64bits(std::optional<QString> value) { CPUis64bitsFact = std::move(value); }
    void setCPUModel(std::optional<QString> value) { CPUModelFact = std::move(value); }
    void setCPUCount(std::optional<QString> value) { CPUCountFact = std::move(value); }
    void setCPUFrequency(std::optional<QString> value) { CPUFrequencyFact = std::move(value); }
    void setBusFrequency(std::optional<QString> value) { busFrequencyFact = std::move(value); }
    void setTotalDiskSpace(std::optional<QString> value) { totalDiskSpaceFact = std::move(value); }
    void setFreeDiskSpace(std::optional<QString> value) { freeDiskSpaceFact = std::move(value); }
    void setGPUModels(std::optional<std::vector<QString>> value) { GPUModelsFact = std::move(value); }
    void setScreens(std::optional<std::vector<QString>> value) { screensFact = std::move(value); }

    // The kernel parameter of a dotted name ("kernel.osrelease" is the file
    // /proc/sys/kernel/osrelease), without its line end; none when there is
    // no such readable parameter, and for a name with an empty part or a "/",
    // which could name a file outside /proc/sys.
    std::optional<QString> getSysInfoByName(const char* name) const;
    // The hardware numbers that have a meaning on Linux.
    static constexpr std::uint32_t processorCountNumber = 3;
    static constexpr std::uint32_t busFrequencyNumber = 14;
    static constexpr std::uint32_t processorFrequencyNumber = 15;
    // The value of a hardware number: the processor count, or the processor's
    // top frequency in hertz. None for the bus frequency, which the kernel
    // does not report, for any other number, and for a value that does not
    // fit in 32 bits.
    std::optional<std::uint32_t> getSysInfo(std::uint32_t number) const;

    // The thirteen labelled facts, gathered once and kept.
    const std::map<QString, QString>& features();
    // "<label>: <value>;\n" for each feature.
    const QString& featuresDescription();

    QDateTime consoleLogDate() const;
    void setConsoleLogDate(const QDateTime& date);
    // The console text's length budget in UTF-16 units; 0 or less: none.
    int consoleLogLength = 2000;
    // Preference keys left out of the preferences text, besides the sender's
    // name and address, which are never in it.
    std::vector<QString> excludedPreferencesKeys() const;
    void addExcludedPreferencesKeys(const std::vector<QString>& keys);
    // Takes the configuration's report options: the console's first date and
    // budget, and the preference keys to leave out.
    void takeReportOptions(const ReleaseConfiguration& configuration);

    // The application's log messages since `consoleLogDate`, oldest first,
    // within the budget counted from the newest; empty without a bundle name.
    QString retrieveConsoleLog();
    // The application's preferences without the excluded keys, the sender and
    // the unsent message, and without any entry that names a file.
    QString retrievePreferences();

private:
    // The file's text, trimmed; none when it cannot be read.
    std::optional<QString> systemFileText(const QString& relativePath) const;
    QString readSystemFile(const QString& relativePath) const;
    std::optional<double> processorMegahertz() const;

    Sources sources;
    std::optional<QString> processNameFact;
    std::optional<QString> systemVersionFact;
    std::optional<QString> langageFact;
    std::optional<QString> hardwareModelFact;
    std::optional<QString> totalProcessorsFact;
    std::optional<QString> activeProcessorsFact;
    std::optional<QString> totalMemoryFact;
    std::optional<QString> CPUis64bitsFact;
    std::optional<QString> CPUModelFact;
    std::optional<QString> CPUCountFact;
    std::optional<QString> CPUFrequencyFact;
    std::optional<QString> busFrequencyFact;
    std::optional<std::vector<QString>> GPUModelsFact;
    std::optional<QString> totalDiskSpaceFact;
    std::optional<QString> freeDiskSpaceFact;
    std::optional<std::vector<QString>> screensFact;
    std::optional<std::map<QString, QString>> featuresFact;
    std::optional<QString> featuresDescriptionFact;

    mutable std::mutex sharedMutex;
    QDateTime logDate;
    std::vector<QString> excludedKeys;
};

} // namespace quillory
