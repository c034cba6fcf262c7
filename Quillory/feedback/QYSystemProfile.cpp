/*
 * Gathers what a report says about the application and the machine. The bundle readers are static
 * and look a value up at each call, whereas each machine fact is read once, on first request, and
 * kept in its own optional member, so later changes do not show in the same object. features()
 * collects these facts under their labels and featuresDescription() prints them. The console log
 * and the preferences are gathered anew at each call, using the start date and excluded keys that
 * a mutex guards. File paths are resolved below sources.systemRoot, so another root can supply the
 * same facts.
 */
#include "Quillory/feedback/QYSystemProfile.h"

#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/FeedbackKeys.h"
#include "Quillory/feedback/JournalConsoleSource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStorageInfo>
#include <QtCore/QSysInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillory {

namespace {

const QString unknown = QStringLiteral("Unknown");

std::optional<QString> informationString(const platform::Bundle& bundle, const char* key)
{
    // A value of another type, such as a number, counts as missing.
    const auto value = bundle.objectForInfoDictionaryKey(QString::fromLatin1(key));
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

// The value after "<name>:" on the first line of `text` that starts with it.
std::optional<QString> colonField(const QString& text, const QString& name)
{
    const auto lines = QStringView(text).split(QLatin1Char('\n'));
    for (const QStringView line : lines) {
        // Only the first colon splits, so a value may contain more of them. The name must match in
        // full and in case once trimmed: asking for "Model" passes over a line that starts with
        // "model name".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.first(colon).trimmed() == name)
            return line.sliced(colon + 1).trimmed().toString();
    }
    return std::nullopt;
}

// The number of processors in a kernel list such as "0-3,6,8-9".
std::optional<unsigned long> processorListCount(const QString& list)
{
    // An unreadable file arrives here as empty text and gives no count instead of zero.
    if (list.trimmed().isEmpty())
        return std::nullopt;
    unsigned long count = 0;
    for (const QStringView range : QStringView(list).trimmed().split(QLatin1Char(','))) {
        // A single number has one part, which is both front and back: "6" counts 6 - 6 + 1 = 1.
        // The list "0-3,6,8-9" adds up to 4 + 1 + 2 = 7.
        const auto bounds = range.split(QLatin1Char('-'));
        bool firstOk = false;
        bool lastOk = false;
        const unsigned long first = bounds.front().toULong(&firstOk);
        const unsigned long last = bounds.back().toULong(&lastOk);
        // One malformed range, such as "3-1", "0-" or "1-2-3", discards the whole list, because a
        // partial count would look like a real one.
        if (bounds.size() > 2 || !firstOk || !lastOk || last < first)
            return std::nullopt;
        count += last - first + 1;
    }
    return count;
}

QString countText(std::optional<unsigned long> count)
{
    return count ? QString::asprintf("%lu", *count) : unknown;
}

QString megahertzText(double megahertz)
{
    return QString::asprintf("%.0f MHz", megahertz);
}

QString quoted(const QString& text)
{
    // Static, so the pattern is compiled once. It needs at least one character, so an empty text
    // is printed as a pair of quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.]+$"));
    if (plain.match(text).hasMatch())
        return text;
    QString escaped = text;
    // Backslashes are doubled first; in the other order, those added before the quotes would be
    // doubled too.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

bool namesFile(const platform::PropertyListValue& value)
{
    // A web address is kept; only a URL to a local file counts.
    if (const QUrl* url = value.url())
        return url->isLocalFile();
    if (const QString* text = value.string())
        return text->startsWith(QLatin1Char('/')) || text->startsWith(QLatin1String("~/")) || text->startsWith(QLatin1String("file:"));
    // One path at any depth marks the whole container, which makes retrievePreferences drop the
    // complete top-level entry.
    if (const auto* array = value.array())
        return std::any_of(array->begin(), array->end(), namesFile);
    if (const auto* dictionary = value.dictionary())
        return std::any_of(dictionary->begin(), dictionary->end(), [](const auto& entry) { return namesFile(entry.second); });
    return false;
}

// The printed form of a preferences value, dictionaries in braces and arrays in
// parentheses, nested levels indented by four spaces.
QString describe(const platform::PropertyListValue& value, int depth)
{
    // Members sit one level deeper than the closing bracket: at depth 0 they get 4 spaces and the
    // bracket none, at depth 1 they get 8 and the bracket 4.
    const QString indent(4 * (depth + 1), QLatin1Char(' '));
    const QString closingIndent(4 * depth, QLatin1Char(' '));
    if (const auto* dictionary = value.dictionary()) {
        QString text = QStringLiteral("{\n");
        for (const auto& [key, member] : *dictionary)
            text += indent + quoted(key) + QLatin1String(" = ") + describe(member, depth + 1) + QLatin1String(";\n");
        return text + closingIndent + QLatin1Char('}');
    }
    // Commas stand only between members here, unlike the semicolon that ends each dictionary
    // entry.
    if (const auto* array = value.array()) {
        QStringList members;
        for (const auto& member : *array)
            members << indent + describe(member, depth + 1);
        return QStringLiteral("(\n") + members.join(QLatin1String(",\n")) + QLatin1Char('\n') + closingIndent + QLatin1Char(')');
    }
    if (const bool* flag = value.boolean())
        return *flag ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* integer = value.integer())
        return QString::number(*integer);
    if (const auto* unsignedInteger = value.unsignedInteger())
        return QString::number(*unsignedInteger);
    // Seventeen significant digits are enough to read the same double back, at the price of texts
    // such as 0.10000000000000001 for 0.1.
    if (const double* real = value.real())
        return QString::number(*real, 'g', 17);
    if (const QString* text = value.string())
        return quoted(*text);
    if (const QByteArray* data = value.data())
        return QLatin1Char('<') + QString::fromLatin1(data->toHex()) + QLatin1Char('>');
    // An ISO date contains "-" and ":", so quoted() puts it in quotes.
    if (const QDateTime* date = value.date())
        return quoted(date->toString(Qt::ISODate));
    if (const QUrl* url = value.url())
        return quoted(url->toString());
    return {};
}

} // namespace

QYSystemProfile::Sources QYSystemProfile::Sources::current()
{
    Sources sources;
    sources.homePath = QDir::homePath();
    // Qt lets screens be read only in a GUI application and on its main thread. Elsewhere the list
    // stays empty, and so does the "Screens" feature.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && platform::MainThread::isCurrent()) {
        for (const QScreen* screen : QGuiApplication::screens())
            sources.screens.push_back({screen->geometry().width() * 1.0, screen->geometry().height() * 1.0, screen->devicePixelRatio()});
    }
    sources.console = std::make_shared<JournalConsoleSource>();
    return sources;
}

// Until another date is set, the console log reaches back 24 hours from the moment the profile is
// made.
QYSystemProfile::QYSystemProfile(Sources sources_)
    : sources(std::move(sources_)), logDate(QDateTime::currentDateTime().addSecs(-24 * 3600))
{
}

QString QYSystemProfile::platform()
{
    return QStringLiteral("Standard");
}

QString QYSystemProfile::device()
{
    return QStringLiteral("Linux");
}

std::optional<QString> QYSystemProfile::bundleName(const platform::Bundle& bundle)
{
    return informationString(bundle, QYCFBundleNameKey);
}

QString QYSystemProfile::extendedBundleName(const platform::Bundle& bundle)
{
    // Passing all three texts in one arg() call replaces the markers together, so a bundle name
    // that contains "%2" is left as it is. The name "Notes" gives "Notes Standard (Linux)"; a
    // missing name leaves its place empty.
    return QStringLiteral("%1 %2 (%3)").arg(bundleName(bundle).value_or(QString()), platform(), device());
}

std::optional<QString> QYSystemProfile::bundleExecutable(const platform::Bundle& bundle)
{
    return informationString(bundle, QYCFBundleExecutableKey);
}

std::optional<QString> QYSystemProfile::bundleVersion(const platform::Bundle& bundle)
{
    return informationString(bundle, QYCFBundleVersionKey);
}

std::optional<QString> QYSystemProfile::bundleLongVersion(const platform::Bundle& bundle)
{
    return informationString(bundle, QYCFBundleLongVersionKey);
}

std::optional<QString> QYSystemProfile::bundleShortVersion(const platform::Bundle& bundle)
{
    return informationString(bundle, QYCFBundleShortVersionKey);
}

std::optional<QString> QYSystemProfile::bundleBestVersion(const platform::Bundle& bundle)
{
    // The order is long, short, then plain version. Presence decides, not content: an empty long
    // version is still returned.
    if (auto version = bundleLongVersion(bundle))
        return version;
    if (auto version = bundleShortVersion(bundle))
        return version;
    return bundleVersion(bundle);
}

std::optional<QString> QYSystemProfile::bundleIdentifier(const platform::Bundle& bundle)
{
    return bundle.bundleIdentifier();
}

QString QYSystemProfile::bundleUpdateFeedURL(const platform::Bundle& bundle)
{
    return informationString(bundle, QYUpdateFeedURLInfoKey).value_or(QString());
}

QString QYSystemProfile::bundleUpdatePublicKey(const platform::Bundle& bundle)
{
    return informationString(bundle, QYUpdatePublicKeyInfoKey).value_or(QString());
}

bool QYSystemProfile::isSandboxingEnabled()
{
    // Only the variable's presence counts, so an empty value also means enabled.
    return qEnvironmentVariableIsSet(sandboxVariable);
}

QString QYSystemProfile::byteCountText(long long bytes)
{
    // SI units count in thousands with two decimals: 16710053888 bytes read "16.71 GB" in an
    // English locale. The default locale chooses the decimal sign.
    return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeSIFormat);
}

QString QYSystemProfile::screenText(const ScreenFacts& screen)
{
    // All three numbers are printed without decimals, so 1920 by 1080 at scale 2 gives
    // "1920x1080:@2".
    return QString::asprintf("%.0fx%.0f:@%.0f", screen.width, screen.height, screen.scale);
}

QString QYSystemProfile::consoleLine(const QDateTime& time, const QString& sender, const QString& message)
{
    // The pattern fixes the order of the parts, while the month's name follows the default locale.
    const QString date = QLocale().toString(time, QStringLiteral("MMM d, yyyy, HH:mm:ss"));
    return date + QLatin1Char(' ') + sender + QLatin1String(": ") + message + QLatin1Char('\n');
}

std::optional<QString> QYSystemProfile::systemFileText(const QString& relativePath) const
{
    // QDir::filePath returns an absolute path unchanged, so the argument must be relative for the
    // root to take effect.
    QFile file(QDir(sources.systemRoot).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Kernel files are small; the bound keeps a strange one from growing a report.
    return QString::fromUtf8(file.read(1024 * 1024)).trimmed();
}

QString QYSystemProfile::readSystemFile(const QString& relativePath) const
{
    // Merges a file that cannot be opened with an empty one; callers that must tell them apart use
    // systemFileText.
    return systemFileText(relativePath).value_or(QString());
}

std::optional<QString> QYSystemProfile::getSysInfoByName(const char* name) const
{
    if (!name)
        return std::nullopt;
    // Dots become folders: "kernel.ostype" is read from proc/sys/kernel/ostype.
    const QStringList parts = QString::fromUtf8(name).split(QLatin1Char('.'));
    // A name with ".." splits into an empty part and is refused, as is one with a slash, so no
    // part can name a parent folder or add levels of its own.
    const auto leaves = [](const QString& part) { return part.isEmpty() || part.contains(QLatin1Char('/')); };
    if (std::any_of(parts.begin(), parts.end(), leaves))
        return std::nullopt;
    return systemFileText(QStringLiteral("proc/sys/") + parts.join(QLatin1Char('/')));
}

std::optional<std::uint32_t> QYSystemProfile::getSysInfo(std::uint32_t number) const
{
    // Held as a double until the range check below, because a frequency in hertz can exceed 32
    // bits.
    std::optional<double> value;
    if (number == processorCountNumber) {
        if (const auto count = processorListCount(readSystemFile(QStringLiteral("sys/devices/system/cpu/present"))))
            value = static_cast<double>(*count);
    } else if (number == processorFrequencyNumber) {
        // Converted to hertz: 3600 MHz becomes 3600000000. Rounding comes before the cast, which
        // would otherwise cut a product that falls just short of a whole number.
        if (const auto megahertz = processorMegahertz())
            value = std::round(*megahertz * 1e6);
    }
    // The largest result is 4294967295, so a frequency of 4300 MHz gives none here. CPUFrequency()
    // reads the megahertz directly and does not meet this limit.
    if (!value || *value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

QString QYSystemProfile::processName()
{
    if (!processNameFact) {
        // The kernel's name for the process comes first; the Qt application name serves when that
        // file is missing or empty.
        const QString name = readSystemFile(QStringLiteral("proc/self/comm"));
        processNameFact = name.isEmpty() ? QCoreApplication::applicationName() : name;
    }
    return *processNameFact;
}

QString QYSystemProfile::systemVersion()
{
    if (!systemVersionFact)
        systemVersionFact = QStringLiteral("%1 (%2 %3)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
    return *systemVersionFact;
}

QString QYSystemProfile::langage()
{
    // Takes the first of the user's interface languages, or the unknown text when the list is
    // empty.
    if (!langageFact)
        langageFact = QLocale::system().uiLanguages().value(0, unknown);
    return *langageFact;
}

QString QYSystemProfile::hardwareModel()
{
    if (!hardwareModelFact) {
        const QString vendor = readSystemFile(QStringLiteral("sys/class/dmi/id/sys_vendor"));
        const QString product = readSystemFile(QStringLiteral("sys/class/dmi/id/product_name"));
        // The filter drops a part without visible characters, so the join leaves no stray space
        // when only the vendor or only the product is known.
        QString model = QStringList{vendor, product}.filter(QRegularExpression(QStringLiteral("\\S"))).join(QLatin1Char(' '));
        // Boards without DMI tables describe themselves in the device tree. Its strings end in a
        // zero byte, which trimming does not remove.
        if (model.isEmpty())
            model = readSystemFile(QStringLiteral("proc/device-tree/model")).remove(QChar(0));
        hardwareModelFact = model.isEmpty() ? unknown : model;
    }
    return *hardwareModelFact;
}

QString QYSystemProfile::totalProcessors()
{
    // Counts the processors present, including those switched off; activeProcessors() counts those
    // online. With "0-7" present and "0-3" online they give 8 and 4.
    if (!totalProcessorsFact)
        totalProcessorsFact = countText(processorListCount(readSystemFile(QStringLiteral("sys/devices/system/cpu/present"))));
    return *totalProcessorsFact;
}

QString QYSystemProfile::activeProcessors()
{
    if (!activeProcessorsFact)
        activeProcessorsFact = countText(processorListCount(readSystemFile(QStringLiteral("sys/devices/system/cpu/online"))));
    return *activeProcessorsFact;
}

QString QYSystemProfile::totalMemory()
{
    if (!totalMemoryFact) {
        // "MemTotal:       16318412 kB"
        const auto field = colonField(readSystemFile(QStringLiteral("proc/meminfo")), QStringLiteral("MemTotal"));
        // Stays false when the line is missing, which leads to the unknown text.
        bool ok = false;
        // The field reads "16318412 kB"; its first part is the number.
        const long long kilobytes = field ? field->section(QLatin1Char(' '), 0, 0).toLongLong(&ok) : 0;
        // Below 2^52 the product with 1024 stays under 2^62 and cannot overflow a signed 64-bit
        // number.
        totalMemoryFact = ok && kilobytes >= 0 && kilobytes < (1LL << 52) ? byteCountText(kilobytes * 1024) : unknown;
    }
    return *totalMemoryFact;
}

QString QYSystemProfile::CPUis64bits()
{
    // Looks for the digits in Qt's name of the architecture: "x86_64" and "arm64" give YES, "i386"
    // gives NO.
    if (!CPUis64bitsFact)
        CPUis64bitsFact = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")) ? QStringLiteral("YES") : QStringLiteral("NO");
    return *CPUis64bitsFact;
}

QString QYSystemProfile::CPUModel()
{
    if (!CPUModelFact) {
        const QString cpuInfo = readSystemFile(QStringLiteral("proc/cpuinfo"));
        // Many ARM kernels have no "model name" line and some name the board under "Model"
        // instead, so that is tried next.
        auto model = colonField(cpuInfo, QStringLiteral("model name"));
        if (!model)
            model = colonField(cpuInfo, QStringLiteral("Model"));
        CPUModelFact = model && !model->isEmpty() ? *model : unknown;
    }
    return *CPUModelFact;
}

QString QYSystemProfile::CPUCount()
{
    // Goes through getSysInfo, which counts the same list of present processors as
    // totalProcessors().
    if (!CPUCountFact)
        CPUCountFact = countText(getSysInfo(processorCountNumber));
    return *CPUCountFact;
}

std::optional<double> QYSystemProfile::processorMegahertz() const
{
    bool ok = false;
    // This file holds kilohertz, so 3600000 becomes 3600 MHz. It gives the maximum of the first
    // processor, which stands for the others.
    const double kilohertz = readSystemFile(QStringLiteral("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).toDouble(&ok);
    if (ok && kilohertz > 0)
        return kilohertz / 1000;
    // Without frequency scaling files the speed listed in cpuinfo is used, which may be the
    // momentary one rather than the maximum.
    const auto megahertz = colonField(readSystemFile(QStringLiteral("proc/cpuinfo")), QStringLiteral("cpu MHz"));
    // When the line is missing, ok keeps its earlier value; the zero then fails the test below.
    const double value = megahertz ? megahertz->toDouble(&ok) : 0;
    if (ok && value > 0)
        return value;
    return std::nullopt;
}

QString QYSystemProfile::CPUFrequency()
{
    if (!CPUFrequencyFact) {
        const auto megahertz = processorMegahertz();
        CPUFrequencyFact = megahertz ? megahertzText(*megahertz) : unknown;
    }
    return *CPUFrequencyFact;
}

QString QYSystemProfile::busFrequency()
{
    // The kernel does not report a bus frequency.
    if (!busFrequencyFact)
        busFrequencyFact = unknown;
    return *busFrequencyFact;
}

std::vector<QString> QYSystemProfile::GPUModels()
{
    // The optional, not the list, records that the search was done, so a machine without a display
    // controller is not searched again.
    if (!GPUModelsFact) {
        std::vector<QString> models;
        const QDir devices(QDir(sources.systemRoot).filePath(QStringLiteral("sys/bus/pci/devices")));
        // Sorting by name keeps the order of several controllers the same from run to run.
        for (const QString& device : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString folder = QStringLiteral("sys/bus/pci/devices/") + device + QLatin1Char('/');
            // Class 0x03xxxx: display controllers.
            if (!readSystemFile(folder + QStringLiteral("class")).startsWith(QLatin1String("0x03")))
                continue;
            const QString vendor = readSystemFile(folder + QStringLiteral("vendor")).remove(QLatin1String("0x"));
            const QString product = readSystemFile(folder + QStringLiteral("device")).remove(QLatin1String("0x"));
            // The "driver" link points to the folder of the bound driver, whose last part is its
            // name. A device without one is listed as "PCI", for example "PCI [1234:5678]".
            const QString driver = QFileInfo(devices.filePath(device + QStringLiteral("/driver"))).symLinkTarget();
            const QString name = driver.isEmpty() ? QStringLiteral("PCI") : QFileInfo(driver).fileName();
            models.push_back(QStringLiteral("%1 [%2:%3]").arg(name, vendor, product));
        }
        GPUModelsFact = std::move(models);
    }
    return *GPUModelsFact;
}

QString QYSystemProfile::totalDiskSpace()
{
    if (!totalDiskSpaceFact) {
        // Measures the volume that holds the home folder, which need not be the root volume.
        const QStorageInfo volume(sources.homePath);
        totalDiskSpaceFact = volume.isValid() ? byteCountText(volume.bytesTotal()) : unknown;
    }
    return *totalDiskSpaceFact;
}

QString QYSystemProfile::freeDiskSpace()
{
    if (!freeDiskSpaceFact) {
        const QStorageInfo volume(sources.homePath);
        // Counts the bytes this user may still fill, which can be fewer than all free ones.
        freeDiskSpaceFact = volume.isValid() ? byteCountText(volume.bytesAvailable()) : unknown;
    }
    return *freeDiskSpaceFact;
}

std::vector<QString> QYSystemProfile::screens()
{
    if (!screensFact) {
        std::vector<QString> texts;
        for (const ScreenFacts& screen : sources.screens)
            texts.push_back(screenText(screen));
        screensFact = std::move(texts);
    }
    return *screensFact;
}

const std::map<QString, QString>& QYSystemProfile::features()
{
    if (!featuresFact) {
        // Several entries share one text, separated by slashes; an empty list gives an empty text,
        // not the unknown one.
        const auto joined = [](const std::vector<QString>& texts) { return QStringList(texts.begin(), texts.end()).join(QLatin1Char('/')); };
        const QString gpus = joined(GPUModels());
        const QString screenList = joined(screens());
        // The map sorts by label, so the description follows that order and not the one written
        // here.
        featuresFact = std::map<QString, QString>{
            {QStringLiteral("System Version"), systemVersion()},
            {QStringLiteral("Total Memory"), totalMemory()},
            {QStringLiteral("Hardware Model"), hardwareModel()},
            {QStringLiteral("CPU Model"), CPUModel()},
            {QStringLiteral("CPU is 64 bits"), CPUis64bits()},
            {QStringLiteral("CPU Count"), CPUCount()},
            {QStringLiteral("CPU Frequency"), CPUFrequency()},
            {QStringLiteral("Bus Frequency"), busFrequency()},
            {QStringLiteral("GPU models"), gpus},
            {QStringLiteral("Total Disk Space"), totalDiskSpace()},
            {QStringLiteral("Free Disk Space"), freeDiskSpace()},
            {QStringLiteral("Screens"), screenList},
            {QStringLiteral("Langage"), langage()},
        };
    }
    // The reference points into this object and must not outlive it.
    return *featuresFact;
}

const QString& QYSystemProfile::featuresDescription()
{
    if (!featuresDescriptionFact) {
        QString text;
        for (const auto& [label, value] : features())
            text += label + QLatin1String(": ") + value + QLatin1String(";\n");
        featuresDescriptionFact = text;
    }
    return *featuresDescriptionFact;
}

QDateTime QYSystemProfile::consoleLogDate() const
{
    // The date is returned as a copy, so the caller can use it after the lock is released.
    const std::lock_guard lock(sharedMutex);
    return logDate;
}

void QYSystemProfile::setConsoleLogDate(const QDateTime& date)
{
    const std::lock_guard lock(sharedMutex);
    logDate = date;
}

std::vector<QString> QYSystemProfile::excludedPreferencesKeys() const
{
    const std::lock_guard lock(sharedMutex);
    return excludedKeys;
}

void QYSystemProfile::addExcludedPreferencesKeys(const std::vector<QString>& keys)
{
    const std::lock_guard lock(sharedMutex);
    // Keys are added to the earlier ones. Duplicates do no harm, since erasing a key that is
    // already gone does nothing.
    excludedKeys.insert(excludedKeys.end(), keys.begin(), keys.end());
}

void QYSystemProfile::takeReportOptions(const ReleaseConfiguration& configuration)
{
    // The date and the length are replaced while the excluded keys add up, so a second call widens
    // the exclusions.
    setConsoleLogDate(configuration.feedbackConsoleLogDate);
    consoleLogLength = configuration.feedbackConsoleLength;
    addExcludedPreferencesKeys(configuration.feedbackExcludedKeys);
}

QString QYSystemProfile::retrieveConsoleLog()
{
    // The bundle name is what the console source matches as identifier. Without it there is
    // nothing to search for, and the log is empty.
    const auto sender = bundleName(sources.application);
    if (!sender || sender->isEmpty() || !sources.console)
        return {};
    std::vector<QString> lines;
    qsizetype total = 0;
    const std::vector<ConsoleMessage> messages = sources.console->messages(consoleLogDate(), *sender);
    // From the newest back, until the line that crosses the budget (kept).
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        // A message without a time or a text is left out and uses none of the budget.
        if (!message->time || !message->message)
            continue;
        lines.push_back(consoleLine(*message->time, message->sender.value_or(QString()), *message->message));
        // A length of zero or less means no limit. With 100 and newest lines of 60 and 50
        // characters, the total goes from 60 to 110, so both are kept and the older ones dropped;
        // the log can thus exceed the length by part of a line.
        if (consoleLogLength > 0) {
            total += lines.back().size();
            if (total > consoleLogLength)
                break;
        }
    }
    QString text;
    // The lines were gathered newest first; reading them backwards puts the oldest at the top.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        text += *line;
    return text;
}

QString QYSystemProfile::retrievePreferences()
{
    const auto identifier = bundleIdentifier(sources.application);
    if (!identifier)
        return {};
    const std::string suiteName = identifier->toStdString();
    // The standard suite has its own accessor; other names are looked up as suites, and a null
    // result ends in an empty text.
    platform::UserDefaults* suite = suiteName == platform::UserDefaults::standardSuiteName ? &platform::UserDefaults::standard()
                                                                                            : platform::UserDefaults::suite(suiteName);
    if (!suite)
        return {};
    // A local copy, so the removals below leave the stored preferences untouched.
    platform::PropertyListValue::Dictionary entries = suite->dictionaryRepresentation();
    if (entries.empty())
        return {};
    std::vector<QString> excluded = excludedPreferencesKeys();
    // The kit's own entries hold the user's name, addresses and unsent message, so they are left
    // out whatever the configuration excludes.
    for (const char* key :
        {QYUserNameKey, QYUserEmailKey, QYUnsentMessageKey, QYUnsentMessageKindKey, QYUnsentMessageIncludesInformationKey, QYUnsubscribedEmailKey})
        excluded.push_back(QString::fromLatin1(key));
    // Only top-level keys are compared; the same key inside a nested dictionary stays.
    for (const QString& key : excluded)
        entries.erase(key);
    std::erase_if(entries, [](const auto& entry) { return namesFile(entry.second); });
    // When the filters remove everything, the result is a pair of braces on two lines, not an
    // empty text.
    return describe(platform::PropertyListValue(std::move(entries)), 0);
}

} // namespace quillory
