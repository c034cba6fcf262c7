#pragma once

#include "Corvane/graphics/Orientation.h"
#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/Size.h"
#include "Platform/media/Asset.h"
#include "Platform/media/Location.h"
#include "Platform/media/MetadataItem.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// Display facts of a movie read from its tracks and metadata: frame rate,
// natural size, transform and orientation, creation date, and the place it
// was recorded (ISO 6709 texts).
namespace corvane {

// The nominal frame rate of the last video track that has one; 0 when none has.
float computeFrameRate(const platform::Asset& asset);
// The largest width and, separately, the largest height of the video tracks,
// as stored (before their transforms).
platform::Size computeNaturalSize(const platform::Asset& asset);
// The transform of the last video track whose transform is not the identity.
platform::AffineTransform computeNaturalTransform(const platform::Asset& asset);
// Up, down, left or right for the four exact quarter-turn transforms (the
// translation aside); none for anything else.
std::optional<Orientation> computeNaturalOrientation(const platform::Asset& asset);
// The first date among the creation-date items (common, QuickTime metadata,
// QuickTime user data identifiers), in the asset's order.
std::optional<QDateTime> parseCreationDate(const platform::Asset& asset);
// The first location read from the location items, in the asset's order.
std::optional<platform::Location> parseLocationFromMetadata(const platform::Asset& asset);
// The location in one item's text (or its data read as UTF-8).
std::optional<platform::Location> locationValue(const platform::MetadataItem& item);
// Reads "+DD.D+DDD.D/", "+DDMM.M+DDDMM.M/" or "+DDMMSS.S+DDDMMSS.S/" (an
// altitude and more may follow); decimal commas count as points. Latitudes
// beyond ±90 and longitudes beyond ±180 are not places and give none.
std::optional<platform::Location> locationFromISO6709(const QString& text);

} // namespace corvane
