#pragma once

#include "Vellora/model/ContentEncodingAspect.h"
#include "Vellora/model/ContentEncodingBackground.h"
#include "Vellora/model/ContentEncodingImageType.h"
#include "Vellora/model/ContentEncodingPreviewRange.h"
#include "Vellora/model/ContentEncodingResolution.h"
#include "Vellora/model/ContentEncodingTableType.h"
#include "Vellora/model/ContentEncodingVideoCodec.h"
#include "Vellora/model/ContentEncodingVideoType.h"
#include "Vellora/model/FilenameFilterMethod.h"
#include "Vellora/model/TimelapseExportContent.h"

#include "Corvane/foundation/defaults/BoolUDC.h"
#include "Corvane/foundation/defaults/CGFloatUDC.h"
#include "Corvane/foundation/defaults/EnumStringUDC.h"
#include "Corvane/foundation/defaults/EvaluedUserDefaultsKey.h"
#include "Corvane/foundation/defaults/IntUDC.h"
#include "Corvane/foundation/defaults/OptionalUserDefaultsKey.h"
#include "Corvane/foundation/defaults/StringUDC.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"
#include "Corvane/foundation/defaults/URLUDC.h"

namespace vellora {

// The application's typed settings keys, each made once on first use (any
// thread may be first). The key names are stored data: their misspellings
// ("Prefered", "Preferes", "BLending") are kept on purpose.
//
// Preferences live in the standard store; the last-used values of the edit
// and export settings live in the app-group store. "LastExportDestinationURL"
// is used in both, and the two stores keep independent values under it.
class SettingsKeys {
public:
    // --- Preferences, standard store ---
    // "PrefersOverwriteFiles", default false.
    static const corvane::EvaluedUserDefaultsKey<corvane::BoolUDC>& prefersOverwriteFiles();
    // "PrefersUseRecursiveImports", default false.
    static const corvane::EvaluedUserDefaultsKey<corvane::BoolUDC>& prefersUseRecursiveImports();
    // "PreferedImportMatchingMethod", default noFiltering.
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<FilenameFilterMethod>>& preferredImportMatchingMethod();
    // "PreferedImportMatchingPattern", default "".
    static const corvane::EvaluedUserDefaultsKey<corvane::StringUDC>& preferredImportMatchingPattern();
    // "PrefersPlaySoundEffect", default true.
    static const corvane::EvaluedUserDefaultsKey<corvane::BoolUDC>& prefersPlaySoundEffect();
    // "PreferesDisplaysFramesAsGrid", default false (a list).
    static const corvane::EvaluedUserDefaultsKey<corvane::BoolUDC>& prefersDisplaysFramesAsGrid();

    // --- Dialog folders, standard store ---
    // "LastImportFolderURL", "LastProfileImportFolderURL" and
    // "LastProfileExportFolderURL", no default: the folder the frame import,
    // profile import and profile export dialogs showed when the user last
    // chose in them.
    static const corvane::OptionalUserDefaultsKey<corvane::URLUDC>& lastImportFolderURL();
    static const corvane::OptionalUserDefaultsKey<corvane::URLUDC>& lastProfileImportFolderURL();
    static const corvane::OptionalUserDefaultsKey<corvane::URLUDC>& lastProfileExportFolderURL();

    // --- Last-used values, app-group store ---
    // "LastExportOverridesFiles", default false.
    static const corvane::EvaluedUserDefaultsKey<corvane::BoolUDC>& lastExportOverridesFiles();
    // "LastExportDestinationURL", no default; also read and written in the
    // standard store by the export folder chooser.
    static const corvane::OptionalUserDefaultsKey<corvane::URLUDC>& lastExportDestinationURL();
    // "LastImageDeflickeringPasses", default 2.
    static const corvane::EvaluedUserDefaultsKey<corvane::IntUDC>& lastImageDeflickeringPasses();
    // "LastImageDeflickeringWindow", default 30.
    static const corvane::EvaluedUserDefaultsKey<corvane::IntUDC>& lastImageDeflickeringWindow();
    // "LastImageBLendingWindow", default 1.
    static const corvane::EvaluedUserDefaultsKey<corvane::IntUDC>& lastImageBlendingWindow();
    // "LastContentEncodingFPS", default 30.0.
    static const corvane::EvaluedUserDefaultsKey<corvane::CGFloatUDC>& lastContentEncodingFPS();
    // "LastContentEncodingTableType" csv, "LastContentEncodingImageType" jpg,
    // "LastContentEncodingVideoType" mov, "LastContentEncodingCodecType" hevc,
    // "LastContentEncodingBackground" black, "LastContentEncodingResolution"
    // no_change, "LastContentEncodingAspect" fill, "LastContentEncodingPreviewRange"
    // full: each stored as its raw value.
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<ContentEncodingTableType>>& lastContentEncodingTableType();
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<ContentEncodingImageType>>& lastContentEncodingImageType();
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<ContentEncodingVideoType>>& lastContentEncodingVideoType();
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<ContentEncodingVideoCodec>>& lastContentEncodingCodecType();
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<ContentEncodingBackground>>& lastContentEncodingBackground();
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<ContentEncodingResolution>>& lastContentEncodingResolution();
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<ContentEncodingAspect>>& lastContentEncodingAspect();
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<ContentEncodingPreviewRange>>& lastContentEncodingPreviewRange();
    // "LastExportContent", default video, stored as its raw value.
    static const corvane::EvaluedUserDefaultsKey<corvane::EnumStringUDC<TimelapseExportContent>>& lastExportContent();
    // "LastMetadataInfoAuthor", "LastMetadataInfoTitle", "LastMetadataInfoDescription",
    // "LastMetadataInfoSoftware", default "" each.
    static const corvane::EvaluedUserDefaultsKey<corvane::StringUDC>& lastMetadataInfoAuthor();
    static const corvane::EvaluedUserDefaultsKey<corvane::StringUDC>& lastMetadataInfoTitle();
    static const corvane::EvaluedUserDefaultsKey<corvane::StringUDC>& lastMetadataInfoDescription();
    static const corvane::EvaluedUserDefaultsKey<corvane::StringUDC>& lastMetadataInfoSoftware();

    // --- Stores ---
    static corvane::TypedUserDefaults standardDefaults();
    // The app-group suite, or the standard store when that suite cannot be used.
    // One save or restore takes it once and uses it for all its keys.
    static corvane::TypedUserDefaults appGroupDefaults();
};

} // namespace vellora
