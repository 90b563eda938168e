// SPDX-License-Identifier: Apache-2.0
// sway's IPC (the i3 wire format): a message is "i3-ipc", the payload length and the message
// type as 32-bit numbers in the machine's byte order, then the payload; replies look the same.
// GET_TREE gives every window with its con id (counted up as windows appear, so the smallest
// is the oldest), its process id and whether it is focused; RUN_COMMAND focuses one.
#include "platform/desktop/sway/SwayIpc.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/desktop/wayland/WaylandWindows.h"

namespace platform {
namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kGetTree = 4;
constexpr int kReplyLimitMs = 2000;

class SwaySocket {
public:
    explicit SwaySocket(const std::string& path) {
        sockaddr_un address{};
        if (path.size() >= sizeof address.sun_path) return;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~SwaySocket() {
        if (fd_ >= 0) close(fd_);
    }
    SwaySocket(const SwaySocket&) = delete;
    SwaySocket& operator=(const SwaySocket&) = delete;

    bool Connected() const { return fd_ >= 0; }

    // The reply's payload; nothing when the socket fails or sway takes too long.
    std::optional<std::string> Request(std::uint32_t type, std::string_view payload) {
        std::string message(kMagic, sizeof kMagic);
        const std::uint32_t header[2] = {static_cast<std::uint32_t>(payload.size()), type};
        message.append(reinterpret_cast<const char*>(header), sizeof header);
        message.append(payload);
        if (!WriteAll(message)) return std::nullopt;
        std::string head;
        if (!ReadExactly(head, sizeof kMagic + sizeof header)) return std::nullopt;
        std::uint32_t replyHeader[2];
        std::memcpy(replyHeader, head.data() + sizeof kMagic, sizeof replyHeader);
        std::string reply;
        if (!ReadExactly(reply, replyHeader[0])) return std::nullopt;
        return reply;
    }

private:
    bool WriteAll(std::string_view data) {
        while (!data.empty()) {
            const ssize_t n = send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool ReadExactly(std::string& out, std::size_t size) {
        out.resize(size);
        for (std::size_t got = 0; got < size;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, kReplyLimitMs) <= 0) return false;
            const ssize_t n = read(fd_, out.data() + got, size - got);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    int fd_ = -1;
};

struct View {
    std::int64_t id;
    bool focused;
};

// The windows (nodes that carry a process id) of the process, tiled and floating alike.
void CollectViews(const nlohmann::json& node, std::int64_t pid, std::vector<View>& out) {
    if (node.contains("pid") && node["pid"].is_number() && node["pid"].get<std::int64_t>() == pid)
        out.push_back({node.value("id", std::int64_t{0}), node.value("focused", false)});
    for (const char* children : {"nodes", "floating_nodes"})
        if (node.contains(children) && node[children].is_array())
            for (const auto& child : node[children]) CollectViews(child, pid, out);
}

std::optional<std::vector<View>> ViewsOf(SwaySocket& socket, std::int64_t pid) {
    const auto tree = socket.Request(kGetTree, {});
    if (!tree) return std::nullopt;
    const auto json = nlohmann::json::parse(*tree, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    std::vector<View> views;
    CollectViews(json, pid, views);
    return views;
}

bool Succeeded(const std::optional<std::string>& reply) {
    if (!reply) return false;
    const auto json = nlohmann::json::parse(*reply, nullptr, false);
    return json.is_array() && !json.empty() && json[0].value("success", false);
}

}  // namespace

std::optional<std::string> SwaySocketPath() {
    if (const char* path = std::getenv("SWAYSOCK"); path && *path) return std::string(path);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return std::nullopt;
    const std::string prefix = "sway-ipc." + std::to_string(getuid()) + ".";
    DIR* dir = opendir(runtime);
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(".sock")) continue;
        // sway-ipc.UID.PID.sock: a socket left behind by a sway that ended does not count.
        const long swayPid = std::atol(name.c_str() + prefix.size());
        if (swayPid > 0 && kill(static_cast<pid_t>(swayPid), 0) != 0 && errno != EPERM) continue;
        found = std::string(runtime) + "/" + name;
    }
    closedir(dir);
    return found;
}

DesktopOutcome SwayActivateByProcess(const std::string& socketPath, std::int64_t pid) {
    SwaySocket socket(socketPath);
    if (!socket.Connected())
        return DesktopOutcome::Failed("ACTIVE by process id cannot reach sway's IPC socket " +
                                      socketPath + ".");
    const auto views = ViewsOf(socket, pid);
    if (!views || views->empty()) return DesktopOutcome::Failed();
    const std::int64_t oldest =
        std::min_element(views->begin(), views->end(), [](const View& a, const View& b) {
            return a.id < b.id;
        })->id;
    if (!Succeeded(socket.Request(kRunCommand, "[con_id=" + std::to_string(oldest) + "] focus")))
        return DesktopOutcome::Failed();
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kActivationLimitMs);
    do {
        const auto now = ViewsOf(socket, pid);
        if (!now) break;
        for (const View& v : *now)
            if (v.id == oldest && v.focused) return DesktopOutcome::Done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return DesktopOutcome::Failed();
}

}  // namespace platform
