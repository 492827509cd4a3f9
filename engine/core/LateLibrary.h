#pragma once
// A shared library opened when it is first needed rather than with the program, and its
// functions looked up by name: libraries the window's first frame does not need (sound,
// web, printing, and all they bring) then do not delay it.

#include <string>

namespace engine {

class LateLibrary {
public:
    // Opens `soname`; a library or function that is missing is logged under `tag`.
    LateLibrary(const char* soname, const char* tag);
    ~LateLibrary() = default;  // stays loaded: its functions may be in use until exit
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    // Sets `function` to the library's function `name` (null when missing).
    template <typename F>
    void bind(F*& function, const char* name) {
        function = reinterpret_cast<F*>(symbol(name));
    }
    // Whether the library opened and every function bound so far was found.
    bool complete() const { return handle_ && complete_; }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    bool complete_ = true;
    std::string soname_, tag_;
};

// A table of a library's functions, bound once on first use by `bindAll(library, table)`;
// null (with the missing parts logged) when the library or any function is missing.
template <typename Table, typename BindAll>
const Table* lateTable(const char* soname, const char* tag, BindAll bindAll) {
    static const Table* bound = [&]() -> const Table* {
        static LateLibrary library(soname, tag);
        static Table table;
        bindAll(library, table);
        return library.complete() ? &table : nullptr;
    }();
    return bound;
}

}  // namespace engine
