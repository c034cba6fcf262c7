#pragma once

// The kit's public names on the wire and in user defaults.
namespace quillory {

inline constexpr const char* QYUserNameKey = "VoxtrelUserName";
inline constexpr const char* QYUserEmailKey = "VoxtrelUserEmail";
// The message of a send-message window closed unsent, with its kind and
// include choice, kept until it is sent or emptied.
inline constexpr const char* QYUnsentMessageKey = "VoxtrelUnsentMessage";
inline constexpr const char* QYUnsentMessageKindKey = "VoxtrelUnsentMessageKind";
inline constexpr const char* QYUnsentMessageIncludesInformationKey = "VoxtrelUnsentMessageIncludesInformation";
// The address typed into the newsletter window, kept until it is subscribed.
inline constexpr const char* QYUnsubscribedEmailKey = "VoxtrelUnsubscribedEmail";

inline constexpr const char* QYPlatformKey = "Platform";
inline constexpr const char* QYPostBundleNameKey = "bundle_name";
inline constexpr const char* QYPostLongVersionKey = "long_version";
inline constexpr const char* QYPostShortVersionKey = "short_version";
inline constexpr const char* QYPostBundleVersionKey = "bundle_version";
inline constexpr const char* QYPostBestVersionKey = "best_version";
inline constexpr const char* QYPostTypeKey = "type";
inline constexpr const char* QYPostUserNameKey = "user_name";
inline constexpr const char* QYPostUserEmailKey = "user_email";
inline constexpr const char* QYPostMessageKey = "message";
inline constexpr const char* QYPostSystemKey = "system";
inline constexpr const char* QYPostConsoleKey = "console";
inline constexpr const char* QYPostPreferencesKey = "preferences";

inline constexpr const char* QYParamApiKeyKey = "apiKey";
inline constexpr const char* QYResponseCodeKey = "code";
inline constexpr const char* QYResponseMessageKey = "message";

} // namespace quillory
