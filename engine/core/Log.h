#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Errors from outside input and from game code that the frame loop caught. They go to
// stderr unless a sink is set (tests set one to check and silence them), made printable
// first (engine::Printable), since they quote names and text from data files.
class Log {
  public:
    using Sink = std::function<void(std::string_view message)>;
    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    // Returns the previous sink; an empty sink means stderr.
    static Sink SetSink(Sink sink);
    static int errorCount();
    // An exception's text for a log line: its message, then the detail of a DetailedError
    // in brackets.
    static std::string Describe(const std::exception& e);
};

}  // namespace engine
