// A file system and registry in memory for the removal's passes, and lists made as bytes.
#pragma once
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <cstdio>
#include <vector>

#include "uninst/remove.h"

// One record as the installer's writer lays it out.
inline std::string record(int16_t kind, const std::string& text)
{
    std::string r(1028, '\0');
    r[0] = static_cast<char>(kind & 0xFF);
    r[1] = static_cast<char>((kind >> 8) & 0xFF);
    std::fill(r.begin() + 2, r.begin() + 2 + 1024, ' ');
    r.replace(2, text.size(), text);
    if (text.size() < 1026) r[2 + text.size()] = '\0';
    return r;
}

struct fake_system : uninst_system {
    std::set<std::string> files;
    std::set<std::string> dirs;
    std::set<std::string> locked;  // files and directories the system refuses to remove
    std::set<std::string> keys_failing;
    // Keys that are there, with their default values; a key below another makes it a parent.
    // Keys not named are answered as absent.
    std::map<std::string, std::string> keys;
    bool keys_known = false;  // false: every key is taken as there, empty and ours
    bool batch_fails = false;
    const char* delay = nullptr;
    std::string list;               // the bytes of UNINST.LST wherever it lies
    std::string list_path = "UNINST.LST";
    int opens_left = 1000;
    bool flush_fails = false;
    std::vector<std::string> calls;
    std::vector<std::string> batches;

    entry probe(const char* path) override
    {
        if (path == list_path && opens_left >= 0) return file;
        if (files.count(path)) return file;
        return dirs.count(path) ? directory : absent;
    }
    bool delete_file(const char* path) override
    {
        calls.push_back(std::string("del ") + path);
        if (path == list_path && !locked.count(path)) {
            list_path.clear();
            return true;
        }
        if (locked.count(path) || !files.erase(path)) return false;
        return true;
    }
    bool remove_directory(const char* path) override
    {
        calls.push_back(std::string("rmdir ") + path);
        const std::string inside = std::string(path) + "\\";
        auto holds = [&](const std::set<std::string>& s) {
            return std::any_of(s.begin(), s.end(),
                               [&](const std::string& p) { return p.compare(0, inside.size(), inside) == 0; });
        };
        if (locked.count(path) || !dirs.count(path) || holds(files) || holds(dirs)) return false;
        dirs.erase(path);
        return true;
    }
    // Like the real search with short names, it yields more than the pattern: every file.
    void find_files(const char* directory, const char*, uninst_found found, void* context) override
    {
        const std::string inside = std::string(directory) + "\\";
        std::vector<std::string> names;
        for (const std::string& p : files)
            if (p.compare(0, inside.size(), inside) == 0 && p.find('\\', inside.size()) == std::string::npos)
                names.push_back(p.substr(inside.size()));
        for (const std::string& n : names) found(context, n.c_str());
    }
    // Paths that differ only in letter case name one file, as on Windows.
    bool same_file(const char* a, const char* b) override
    {
        return probe(a) == file && uninst_same_path(a, b);
    }
    int16_t key_has_subkeys(root, const char* key) override
    {
        if (!keys_known) return 0;
        if (!keys.count(key)) return -1;
        const std::string inside = std::string(key) + "\\";
        for (const auto& k : keys)
            if (k.first.compare(0, inside.size(), inside) == 0) return 1;
        return 0;
    }
    bool key_default(root, const char* key, char* value, int size) override
    {
        std::string v = "d32_file";
        if (keys_known) {
            auto at = keys.find(key);
            if (at == keys.end()) return false;
            v = at->second;
        }
        snprintf(value, static_cast<size_t>(size), "%s", v.c_str());
        return true;
    }
    bool delete_key(root where, const char* key) override
    {
        calls.push_back(std::string(where == classes_root ? "key HKCR " : "key HKLM ") + key);
        if (keys_failing.count(key)) return false;
        // As on Windows 95 and 98: the key goes with everything below it.
        if (keys_known) {
            if (!keys.count(key)) return false;
            const std::string inside = std::string(key) + "\\";
            for (auto k = keys.begin(); k != keys.end();)
                k = k->first == key || k->first.compare(0, inside.size(), inside) == 0 ? keys.erase(k) : std::next(k);
        }
        return true;
    }
    bool flush_key(root) override { return !flush_fails; }
    void associations_changed() override { calls.push_back("notify"); }
    bool open_list(const char* path, ulist_source* source) override
    {
        if (path != list_path || opens_left-- <= 0) return false;
        *source = ulist_from_memory(list.data(), list.size());
        return true;
    }
    void close_list(ulist_source*) override {}
    const char* delay_program() override { return delay; }
    bool run_batch(const char* bytes, long length) override
    {
        if (batch_fails) return false;
        batches.emplace_back(bytes, static_cast<size_t>(length));
        return true;
    }
};

// The log's lines without their CR LF.
inline std::vector<std::string> log_lines(const ulog& log)
{
    std::vector<std::string> out;
    if (!log.buffer) return out;
    std::string text(log.buffer, static_cast<size_t>(log.length));
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        out.push_back(text.substr(at, end - at));
    return out;
}
