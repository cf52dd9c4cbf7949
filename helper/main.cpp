// accesswarden PATH: makes the folder PATH exist and opens it to every user (adds the bits of
// mode 0777 to those it has).
// Started with administrator rights, so it takes nothing on trust: PATH must be absolute and
// lie below the folder fixed when the tool was built, without "." or ".." or empty
// components; every component is opened without following links, missing ones are made
// there, and only the last one's mode changes. An existing last folder must belong to root
// or to the user who asked (PKEXEC_UID when started through pkexec). No argument: nothing
// to do. Folders made on the way get mode 0755 whatever the umask. A path longer than
// PATH_MAX, or more than a few folders below the base, is refused. Silent; the exit status
// tells: 0 done, 1 refused, 2 failed.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QUILLON_HELPER_BASE
#error "QUILLON_HELPER_BASE must name the folder below which the tool works"
#endif

namespace {

enum Exit { kDone = 0, kRefused = 1, kFailed = 2 };

// How many folders below the base a path may name.
constexpr size_t kMaxDepthBelowBase = 8;

// The components of an absolute path; false for a relative path, an empty component, "."
// or "..".
bool SplitPath(const std::string& path, std::vector<std::string>& parts)
{
    if (path.empty() || path[0] != '/')
        return false;
    size_t start = 1;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string part
            = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        parts.push_back(part);
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// The user on whose behalf the tool runs.
bool CallingUser(uid_t& uid)
{
    const char* text = std::getenv("PKEXEC_UID");
    if (!text) {
        uid = getuid();
        return true;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value > 0x7FFFFFFFul)
        return false;
    uid = uid_t(value);
    return true;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : fFd(fd)
    {
    }
    ~Descriptor()
    {
        if (fFd >= 0)
            close(fFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void Reset(int fd)
    {
        if (fFd >= 0)
            close(fFd);
        fFd = fd;
    }
    int Get() const { return fFd; }

private:
    int fFd;
};

int Run(const std::string& path)
{
    std::vector<std::string> base, parts;
    if (path.size() >= PATH_MAX)
        return kRefused;
    if (!SplitPath(QUILLON_HELPER_BASE, base) || !SplitPath(path, parts))
        return kRefused;
    if (parts.size() <= base.size() || parts.size() > base.size() + kMaxDepthBelowBase)
        return kRefused;
    for (size_t i = 0; i < base.size(); ++i) {
        if (parts[i] != base[i])
            return kRefused;
    }
    uid_t caller = 0;
    if (!CallingUser(caller))
        return kRefused;

    Descriptor dir(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        return kFailed;
    bool created = false;
    struct stat about { };
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool leaf = i + 1 == parts.size();
        // The base's own folder and those below it may be made; the folders above must be.
        const bool mayCreate = i + 1 >= base.size();
        // The last folder is opened for reading so that its mode can be set through it.
        const int flags = (leaf ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        const char* name = parts[i].c_str();
        int next = openat(dir.Get(), name, flags);
        if (next < 0 && errno == ENOENT && mayCreate) {
            if (mkdirat(dir.Get(), name, 0755) == 0)
                created = leaf;
            else if (errno != EEXIST)
                return kFailed;
            next = openat(dir.Get(), name, flags);
        }
        if (next < 0)
            return errno == ELOOP || errno == ENOTDIR || errno == ENOENT ? kRefused : kFailed;
        dir.Reset(next);
        // A link opened as itself is no folder either.
        if (fstat(dir.Get(), &about) != 0)
            return kFailed;
        if (!S_ISDIR(about.st_mode))
            return kRefused;
    }
    if (!created && about.st_uid != 0 && about.st_uid != caller)
        return kRefused;
    // The bits are added: a sticky or set-group bit stays.
    if (fchmod(dir.Get(), (about.st_mode & 07777) | 0777) != 0)
        return kFailed;
    return kDone;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return kDone;
    if (argc > 2)
        return kRefused;
    // Folders are made with exactly the mode asked for.
    umask(0);
    return Run(argv[1]);
}
