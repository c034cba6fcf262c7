#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

// What ffprobe reads from a movie: streams, frames and format, as JSON.
nlohmann::json probeMovie(const std::filesystem::path& movie);
