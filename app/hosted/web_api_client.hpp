// The product's web API as seen from this computer: delivery records go to
// {web API base}/api/deliver with the signed-in person's access token.
#pragma once

#include <string>

#include "app/hosted/delivery_record.hpp"

namespace tessary {

class WebApiClient : public DeliveryClient {
public:
    // `baseUrl` without a trailing slash; `accessToken` empty when there is no session.
    WebApiClient(std::string baseUrl, std::string accessToken);

    // POST of the record as JSON; never throws: without an answer it is `ok` false, `status`
    // 0, `reason` "offline".
    DeliveryAnswer sendDeliveryRecord(const DeliveryRecord& record) override;

private:
    std::string baseUrl_;
    std::string accessToken_;
};

} // namespace tessary
