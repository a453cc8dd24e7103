#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/DetailedError.h"
#include "engine/core/Printable.h"

namespace engine {
namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
int& errors() {
    static int n = 0;
    return n;
}
// Messages carry names and text from data files, so every one is made printable here: a
// key with a control byte or a broken UTF-8 name cannot reach the terminal raw.
void Emit(std::string_view prefix, std::string_view raw) {
    const std::string message = Printable(raw);
    if (sink()) {
        sink()(message);
        return;
    }
    std::fprintf(stderr, "railleap: %.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(),
                 static_cast<int>(message.size()), message.data());
}
}  // namespace

void Log::Error(std::string_view message) {
    ++errors();
    Emit("error: ", message);
}

void Log::Warning(std::string_view message) {
    Emit("", message);
}

Log::Sink Log::SetSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

int Log::errorCount() {
    return errors();
}

std::string Log::Describe(const std::exception& e) {
    std::string text = e.what();
    // The pointer form of dynamic_cast yields null for other exception types, which keep just
    // their message.
    if (auto* d = dynamic_cast<const DetailedError*>(&e); d && !d->detail().empty())
        text += " (" + d->detail() + ")";
    return text;
}

}  // namespace engine
