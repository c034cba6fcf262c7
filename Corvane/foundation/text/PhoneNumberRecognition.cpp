/*
 * Decides whether a text is exactly one phone number by letting libphonenumber search it and then
 * testing that the first match covers the whole text.
 */
#include "Corvane/foundation/text/PhoneNumberRecognition.h"

#include <QtCore/QLocale>

#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

#include <limits>
#include <string>

namespace corvane {

namespace {

// The two-letter region national numbers are read for; "ZZ", the unknown
// region, admits international numbers only.
std::string currentRegion()
{
    const QString code = QLocale::territoryToCode(QLocale().territory());
    return code.size() == 2 ? code.toStdString() : std::string("ZZ");
}

} // namespace

bool isOnePhoneNumber(const QString& text)
{
    using i18n::phonenumbers::PhoneNumberMatcher;
    const std::string utf8 = text.toStdString();
    PhoneNumberMatcher matcher(*i18n::phonenumbers::PhoneNumberUtil::GetInstance(), utf8, currentRegion(), PhoneNumberMatcher::VALID,
                               std::numeric_limits<int>::max());
    i18n::phonenumbers::PhoneNumberMatch match;
    // Only the first match counts. In "call 650-253-0000" it starts past 0 and fails; text after
    // the number leaves raw_string shorter than utf8, which fails too.
    return matcher.Next(&match) && match.start() == 0 && match.raw_string() == utf8;
}

} // namespace corvane
