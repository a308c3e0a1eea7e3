#include "app/hosted/web_api_client.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tessary {

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kAnswerTimeoutSeconds = 60;

size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

struct Posted {
    bool answered = false;
    long status = 0;
    std::string body;
};

Posted postJson(const std::string& url, const std::string& accessToken, const std::string& json) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    Posted posted;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return posted;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!accessToken.empty())
        headers = curl_slist_append(headers, ("Authorization: Bearer " + accessToken).c_str());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers,
                                                                           curl_slist_free_all);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, json.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &posted.body);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kAnswerTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    if (curl_easy_perform(c) != CURLE_OK) return posted;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &posted.status);
    posted.answered = true;
    return posted;
}

} // namespace

WebApiClient::WebApiClient(std::string baseUrl, std::string accessToken)
    : baseUrl_(std::move(baseUrl)), accessToken_(std::move(accessToken)) {}

DeliveryAnswer WebApiClient::sendDeliveryRecord(const DeliveryRecord& record) {
    const std::string json = Json(record).dump(-1, ' ', false, Json::error_handler_t::replace);
    const Posted posted = postJson(baseUrl_ + "/api/deliver", accessToken_, json);
    if (!posted.answered) return offlineAnswer();
    return answerFrom(static_cast<int>(posted.status), posted.body);
}

} // namespace tessary
