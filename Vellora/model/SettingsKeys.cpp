/*
 * Defines each settings key as a function-local static, which pairs a stored name with a value
 * type and, for the evaluated keys, a default. A key names no store: the caller combines it with
 * standardDefaults() or appGroupDefaults(), and has to use the same store for reading and writing.
 * The statics are initialized on first call, which the language makes safe across threads, and the
 * returned references stay valid until the program tears down its statics.
 */
#include "Vellora/model/SettingsKeys.h"

#include "Platform/foundation/UserDefaults.h"

namespace vellora {

using corvane::BoolUDC;
using corvane::CGFloatUDC;
using corvane::EnumStringUDC;
using corvane::EvaluedUserDefaultsKey;
using corvane::IntUDC;
using corvane::OptionalUserDefaultsKey;
using corvane::StringUDC;
using corvane::URLUDC;

const EvaluedUserDefaultsKey<BoolUDC>& SettingsKeys::prefersOverwriteFiles()
{
    // Separate from lastExportOverridesFiles(), which has its own name, so changing one leaves the
    // other as it was.
    static const EvaluedUserDefaultsKey<BoolUDC> key("PrefersOverwriteFiles", false);
    return key;
}

const EvaluedUserDefaultsKey<BoolUDC>& SettingsKeys::prefersUseRecursiveImports()
{
    static const EvaluedUserDefaultsKey<BoolUDC> key("PrefersUseRecursiveImports", false);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<FilenameFilterMethod>>& SettingsKeys::preferredImportMatchingMethod()
{
    // The stored name has one "r" fewer than the method. Correcting it would make a choice saved
    // under the present name unreachable, and the default would apply instead.
    static const EvaluedUserDefaultsKey<EnumStringUDC<FilenameFilterMethod>> key("PreferedImportMatchingMethod",
                                                                                 FilenameFilterMethod::noFiltering);
    return key;
}

const EvaluedUserDefaultsKey<StringUDC>& SettingsKeys::preferredImportMatchingPattern()
{
    // Kept apart from the matching method, so a pattern can stay stored while the method is
    // noFiltering.
    static const EvaluedUserDefaultsKey<StringUDC> key("PreferedImportMatchingPattern", QString());
    return key;
}

const EvaluedUserDefaultsKey<BoolUDC>& SettingsKeys::prefersPlaySoundEffect()
{
    // The one boolean key here that defaults to true: sound effects play until the user turns them
    // off.
    static const EvaluedUserDefaultsKey<BoolUDC> key("PrefersPlaySoundEffect", true);
    return key;
}

const EvaluedUserDefaultsKey<BoolUDC>& SettingsKeys::prefersDisplaysFramesAsGrid()
{
    // The stored name differs from the method's spelling here too, so search for the string as
    // well as the method when tracing this setting.
    static const EvaluedUserDefaultsKey<BoolUDC> key("PreferesDisplaysFramesAsGrid", false);
    return key;
}

const OptionalUserDefaultsKey<URLUDC>& SettingsKeys::lastImportFolderURL()
{
    // An optional key takes no default, so callers must handle the case where no folder has been
    // stored yet. The two profile folder keys below work the same way, each under its own name, so
    // the dialogs do not overwrite each other's folder.
    static const OptionalUserDefaultsKey<URLUDC> key("LastImportFolderURL");
    return key;
}

const OptionalUserDefaultsKey<URLUDC>& SettingsKeys::lastProfileImportFolderURL()
{
    static const OptionalUserDefaultsKey<URLUDC> key("LastProfileImportFolderURL");
    return key;
}

const OptionalUserDefaultsKey<URLUDC>& SettingsKeys::lastProfileExportFolderURL()
{
    static const OptionalUserDefaultsKey<URLUDC> key("LastProfileExportFolderURL");
    return key;
}

const EvaluedUserDefaultsKey<BoolUDC>& SettingsKeys::lastExportOverridesFiles()
{
    static const EvaluedUserDefaultsKey<BoolUDC> key("LastExportOverridesFiles", false);
    return key;
}

const OptionalUserDefaultsKey<URLUDC>& SettingsKeys::lastExportDestinationURL()
{
    // Because the key carries no store, this one object serves both stores; the defaults object it
    // is used with decides which of the two values is meant.
    static const OptionalUserDefaultsKey<URLUDC> key("LastExportDestinationURL");
    return key;
}

const EvaluedUserDefaultsKey<IntUDC>& SettingsKeys::lastImageDeflickeringPasses()
{
    // This default and the window of 30 below are separate keys, so storing one value leaves the
    // other at its default.
    static const EvaluedUserDefaultsKey<IntUDC> key("LastImageDeflickeringPasses", 2);
    return key;
}

const EvaluedUserDefaultsKey<IntUDC>& SettingsKeys::lastImageDeflickeringWindow()
{
    static const EvaluedUserDefaultsKey<IntUDC> key("LastImageDeflickeringWindow", 30);
    return key;
}

const EvaluedUserDefaultsKey<IntUDC>& SettingsKeys::lastImageBlendingWindow()
{
    // The capital "L" in "BLending" is part of the stored name, and a lookup with the usual
    // spelling would be a different key.
    static const EvaluedUserDefaultsKey<IntUDC> key("LastImageBLendingWindow", 1);
    return key;
}

const EvaluedUserDefaultsKey<CGFloatUDC>& SettingsKeys::lastContentEncodingFPS()
{
    // Held as a floating-point value, unlike the integer passes and windows above, so fractional
    // rates such as 29.97 are not cut to whole numbers.
    static const EvaluedUserDefaultsKey<CGFloatUDC> key("LastContentEncodingFPS", 30.0);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingTableType>>& SettingsKeys::lastContentEncodingTableType()
{
    // EnumStringUDC ties what is stored to the enumeration's raw strings. Renaming a raw string
    // therefore affects values already saved, while renaming only the C++ case does not. The same
    // holds for the enumeration keys below.
    static const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingTableType>> key("LastContentEncodingTableType", ContentEncodingTableType::csv);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingImageType>>& SettingsKeys::lastContentEncodingImageType()
{
    static const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingImageType>> key("LastContentEncodingImageType", ContentEncodingImageType::jpg);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingVideoType>>& SettingsKeys::lastContentEncodingVideoType()
{
    static const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingVideoType>> key("LastContentEncodingVideoType", ContentEncodingVideoType::mov);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingVideoCodec>>& SettingsKeys::lastContentEncodingCodecType()
{
    static const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingVideoCodec>> key("LastContentEncodingCodecType", ContentEncodingVideoCodec::hevc);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingBackground>>& SettingsKeys::lastContentEncodingBackground()
{
    static const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingBackground>> key("LastContentEncodingBackground", ContentEncodingBackground::black);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingResolution>>& SettingsKeys::lastContentEncodingResolution()
{
    // The default comes from the nested Preset enumeration and is converted to
    // ContentEncodingResolution, whereas the neighbouring keys name a case directly on their type.
    static const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingResolution>> key("LastContentEncodingResolution", ContentEncodingResolution::Preset::noChange);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingAspect>>& SettingsKeys::lastContentEncodingAspect()
{
    static const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingAspect>> key("LastContentEncodingAspect", ContentEncodingAspect::fill);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingPreviewRange>>& SettingsKeys::lastContentEncodingPreviewRange()
{
    static const EvaluedUserDefaultsKey<EnumStringUDC<ContentEncodingPreviewRange>> key("LastContentEncodingPreviewRange", ContentEncodingPreviewRange::full);
    return key;
}

const EvaluedUserDefaultsKey<EnumStringUDC<TimelapseExportContent>>& SettingsKeys::lastExportContent()
{
    static const EvaluedUserDefaultsKey<EnumStringUDC<TimelapseExportContent>> key("LastExportContent", TimelapseExportContent::video);
    return key;
}

const EvaluedUserDefaultsKey<StringUDC>& SettingsKeys::lastMetadataInfoAuthor()
{
    // The four metadata texts default to an empty string and not to an absent value, so callers
    // need no separate branch for a text never entered.
    static const EvaluedUserDefaultsKey<StringUDC> key("LastMetadataInfoAuthor", QString());
    return key;
}

const EvaluedUserDefaultsKey<StringUDC>& SettingsKeys::lastMetadataInfoTitle()
{
    static const EvaluedUserDefaultsKey<StringUDC> key("LastMetadataInfoTitle", QString());
    return key;
}

const EvaluedUserDefaultsKey<StringUDC>& SettingsKeys::lastMetadataInfoDescription()
{
    static const EvaluedUserDefaultsKey<StringUDC> key("LastMetadataInfoDescription", QString());
    return key;
}

const EvaluedUserDefaultsKey<StringUDC>& SettingsKeys::lastMetadataInfoSoftware()
{
    static const EvaluedUserDefaultsKey<StringUDC> key("LastMetadataInfoSoftware", QString());
    return key;
}

corvane::TypedUserDefaults SettingsKeys::standardDefaults()
{
    return corvane::TypedUserDefaults::standard();
}

corvane::TypedUserDefaults SettingsKeys::appGroupDefaults()
{
    // Builds a new wrapper on each call, so a caller handling several keys should keep the result
    // and not call again for each key.
    return corvane::TypedUserDefaults(platform::UserDefaults::appGroup());
}

} // namespace vellora
