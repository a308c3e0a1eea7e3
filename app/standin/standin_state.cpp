#include "app/standin/standin_state.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tessary {

namespace {

constexpr const char* kFileName = "state.json";

std::runtime_error unreadable(const std::filesystem::path& file) {
    return std::runtime_error("The sign-in service's records in " + file.string() + " could not be read.");
}

std::runtime_error unwritable(const std::filesystem::path& folder) {
    return std::runtime_error("The sign-in service could not save its records in " + folder.string() + ".");
}

Json toJson(const StandInState& s) {
    Json users = Json::object(), accounts = Json::object(), links = Json::object(),
         refresh = Json::object(), sessions = Json::object();
    for (const auto& [id, u] : s.users)
        users[id] = {{"email", u.email}, {"name", u.name}, {"accountId", u.accountId}, {"createdAt", u.createdAt}};
    for (const auto& [id, a] : s.accounts) accounts[id] = {{"ownerName", a.ownerName}, {"orgName", a.orgName}};
    for (const auto& [hash, l] : s.signInLinks) links[hash] = {{"userId", l.userId}, {"expiresAt", l.expiresAt}};
    for (const auto& [hash, r] : s.refreshTokens) refresh[hash] = {{"sessionId", r.sessionId}, {"used", r.used}};
    for (const auto& [id, v] : s.sessions) sessions[id] = {{"userId", v.userId}, {"live", v.live}};
    return {{"users", users},          {"accounts", accounts}, {"signInLinks", links},
            {"refreshTokens", refresh}, {"sessions", sessions}, {"deliveries", s.deliveries}};
}

StandInState fromJson(const Json& j) {
    StandInState s;
    for (const auto& [id, u] : j.at("users").items())
        s.users[id] = {id, u.at("email").get<std::string>(), u.at("name").get<std::string>(),
                       u.at("accountId").get<std::string>(), u.at("createdAt").get<std::string>()};
    for (const auto& [id, a] : j.at("accounts").items())
        s.accounts[id] = {id, a.at("ownerName").get<std::string>(), a.at("orgName").get<std::string>()};
    for (const auto& [hash, l] : j.at("signInLinks").items())
        s.signInLinks[hash] = {l.at("userId").get<std::string>(), l.at("expiresAt").get<std::int64_t>()};
    for (const auto& [hash, r] : j.at("refreshTokens").items())
        s.refreshTokens[hash] = {r.at("sessionId").get<std::string>(), r.at("used").get<bool>()};
    for (const auto& [id, v] : j.at("sessions").items())
        s.sessions[id] = {v.at("userId").get<std::string>(), v.at("live").get<bool>()};
    s.deliveries = j.at("deliveries").get<std::vector<Json>>();
    return s;
}

} // namespace

StandInState loadStandInState(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw unreadable(file);
    try {
        return fromJson(Json::parse(text));
    } catch (const Json::exception&) {
        throw unreadable(file);
    }
}

void saveStandInState(const std::filesystem::path& folder, const StandInState& state) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string text = toJson(state).dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::filesystem::path partial = folder / (std::string(kFileName) + ".partial");
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw unwritable(folder);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool flushed = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!flushed) {
        std::filesystem::remove(partial, ec);
        throw unwritable(folder);
    }
    std::filesystem::rename(partial, folder / kFileName, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        throw unwritable(folder);
    }
}

} // namespace tessary
