// Addresses given for the publisher's servers at run time: https anywhere, plain http only on
// the loopback interface, and nothing that could change where the game's paths lead.

#include <gtest/gtest.h>

#include "engine/net/ServerAddress.h"

using engine::ServerAddress;

namespace {

struct AddressCase {
    const char* text;
    bool accepted;
    const char* base;
    bool plainHttp;
};

class ServerAddressCases : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ServerAddressCases, Parse) {
    const AddressCase& c = GetParam();
    const auto address = ServerAddress::parse(c.text);
    ASSERT_EQ(address.has_value(), c.accepted) << c.text;
    if (!address) return;
    EXPECT_EQ(address->base, c.base);
    EXPECT_EQ(address->plainHttp, c.plainHttp);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ServerAddressCases,
    ::testing::Values(
        AddressCase{"http://127.0.0.1:8765/", true, "http://127.0.0.1:8765/", true},
        AddressCase{"http://127.0.0.1:8765", true, "http://127.0.0.1:8765/", true},
        AddressCase{"HTTP://LocalHost:80/base", true, "HTTP://LocalHost:80/base/", true},
        AddressCase{"http://[::1]:8765/", true, "http://[::1]:8765/", true},
        AddressCase{"https://servers.example.org/v2/", true, "https://servers.example.org/v2/", false},
        // Plain http elsewhere than the loopback interface.
        AddressCase{"http://example.org/", false, "", false}, AddressCase{"http://127.0.0.2/", false, "", false},
        AddressCase{"http://127.0.0.1.example.org/", false, "", false},
        // A user name makes the host something else.
        AddressCase{"http://127.0.0.1@example.org/", false, "", false},
        AddressCase{"https://a:b@example.org/", false, "", false},
        // A query or fragment would take in every path put after it.
        AddressCase{"https://example.org/?x=", false, "", false},
        AddressCase{"https://example.org/#", false, "", false},
        AddressCase{"http://127.0.0.1:99999/", false, "", false}, AddressCase{"http://127.0.0.1:/", false, "", false},
        AddressCase{"http://[::1/", false, "", false}, AddressCase{"https:// example.org/", false, "", false},
        AddressCase{"https://example.org/\n", false, "", false}, AddressCase{"ftp://127.0.0.1/", false, "", false},
        AddressCase{"127.0.0.1:8765", false, "", false}, AddressCase{"", false, "", false}));

}  // namespace
