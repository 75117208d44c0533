// Files, folders and texts for the tests that run under Wine: paths and texts are UTF-8 here and
// go through the wide Windows API, so Czech names work whatever the ANSI code page is.
#pragma once
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace winfs {

// The test cannot set up or look at what it needs.
class failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline std::wstring wide(const std::string& text, UINT code_page = CP_UTF8)
{
    const int n = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

inline std::string narrow(const std::wstring& text, UINT code_page = CP_UTF8)
{
    const int n = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// The programs' texts are Windows-1250.
inline std::string from_cp1250(const std::string& text) { return narrow(wide(text, 1250)); }
inline std::string to_cp1250(const std::string& utf8) { return narrow(wide(utf8), 1250); }

inline std::string upper(const std::string& text)
{
    std::wstring w = wide(text);
    CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
    return narrow(w);
}

inline DWORD attributes(const std::string& path) { return GetFileAttributesW(wide(path).c_str()); }
inline bool exists(const std::string& path) { return attributes(path) != INVALID_FILE_ATTRIBUTES; }
inline bool is_dir(const std::string& path)
{
    const DWORD a = attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The file's bytes; failure when it cannot be read.
inline std::string read_file(const std::string& path)
{
    std::ifstream in(wide(path).c_str(), std::ios::binary);
    if (!in) throw failure("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(wide(path).c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw failure("cannot write " + path);
}

// The folder and every missing level above it.
inline void make_dirs(const std::string& path)
{
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryW(wide(path.substr(0, at)).c_str(), nullptr);
    CreateDirectoryW(wide(path).c_str(), nullptr);
    if (!is_dir(path)) throw failure("cannot make the folder " + path);
}

// Names in a folder (not . and ..), sorted; with files_only, no folders.
inline std::vector<std::string> names_in(const std::string& folder, bool files_only = false)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(wide(folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = narrow(found.cFileName);
        if (name == "." || name == "..") continue;
        if (files_only && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// Empties a folder, keeping it.
inline void empty_folder(const std::string& folder)
{
    for (const std::string& name : names_in(folder)) {
        const std::string path = folder + "\\" + name;
        SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        if (is_dir(path)) {
            empty_folder(path);
            RemoveDirectoryW(wide(path).c_str());
        } else {
            DeleteFileW(wide(path).c_str());
        }
        if (exists(path)) throw failure("cannot remove " + path);
    }
}

inline void copy_tree(const std::string& from, const std::string& to)
{
    make_dirs(to);
    for (const std::string& name : names_in(from)) {
        if (is_dir(from + "\\" + name))
            copy_tree(from + "\\" + name, to + "\\" + name);
        else if (!CopyFileW(wide(from + "\\" + name).c_str(), wide(to + "\\" + name).c_str(), FALSE))
            throw failure("cannot copy " + from + "\\" + name);
    }
}

// Every file and folder below root, relative, folders with a trailing backslash; sorted.
inline std::vector<std::string> tree(std::string root)
{
    if (!root.empty() && root.back() == '\\') root.pop_back();
    std::vector<std::string> out;
    std::vector<std::string> pending = {""};
    while (!pending.empty()) {
        const std::string relative = pending.back();
        pending.pop_back();
        for (const std::string& name : names_in(relative.empty() ? root : root + "\\" + relative)) {
            const std::string path = relative.empty() ? name : relative + "\\" + name;
            if (is_dir(root + "\\" + path)) {
                out.push_back(path + "\\");
                pending.push_back(path);
            } else {
                out.push_back(path);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The lines of a text, without their CR LF or LF ends.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines of a Windows-1250 text file with CR LF ends, in UTF-8. *unended is set when the last
// line has no CR LF (such a file is not as the programs write it).
inline std::vector<std::string> text_lines(const std::string& path, bool* unended)
{
    const std::string bytes = read_file(path);
    std::vector<std::string> lines;
    *unended = false;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            *unended = true;
            end = bytes.size();
        }
        lines.push_back(from_cp1250(bytes.substr(at, end - at)));
        at = end + 2;
    }
    return lines;
}

}  // namespace winfs
