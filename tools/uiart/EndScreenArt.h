#pragma once

#include <string>

// Writes the end screen's pictures into dir; the number written, or -1 when one cannot be.
int WriteEndScreenArt(const std::string& dir);
