// The contract every KeyValueStore keeps, run against each implementation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/kv/KeyValueStore.h"
#include "tests/engine/kv/KvTestSupport.h"

namespace {

struct Backend {
    const char* name;
    std::function<std::unique_ptr<eng::KeyValueStore>(const kvtest::TempDir&)> make;
};

const Backend kBackends[] = {
    {"Memory", [](const kvtest::TempDir&) { return eng::MakeMemoryStore(); }},
    {"Sqlite", [](const kvtest::TempDir& dir) { return eng::MakeSqliteStore(dir.File("store.db")); }},
};

class StoreContract : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store = GetParam().make(dir); }

    kvtest::TempDir dir;
    kvtest::ErrorLog errors;
    std::unique_ptr<eng::KeyValueStore> store;
};

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, testing::ValuesIn(kBackends),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(StoreContract, ReadsBackEachTypeWithinTheRun) {
    store->SetInt("int", -7);
    store->SetInt("intMin", std::numeric_limits<int32_t>::min());
    store->SetInt("intMax", std::numeric_limits<int32_t>::max());
    store->SetFloat("float", 0.1f);
    store->SetString("text", "caf\xc3\xa9 \"quoted\" ' ; DROP TABLE kv; --");
    store->SetString("empty", "");

    EXPECT_EQ(store->GetInt("int", 99), -7);
    EXPECT_EQ(store->GetInt("intMin", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetInt("intMax", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetFloat("float", 9.0f), 0.1f);
    EXPECT_EQ(store->GetString("text", "x"), "caf\xc3\xa9 \"quoted\" ' ; DROP TABLE kv; --");
    EXPECT_EQ(store->GetString("empty", "fallback"), "");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_TRUE(errors.lines.empty());
}

TEST_P(StoreContract, SettingAnotherTypeReplacesValueAndType) {
    store->SetInt("k", 5);
    store->SetString("k", "five");
    EXPECT_EQ(store->GetString("k", ""), "five");
    EXPECT_EQ(store->GetInt("k", -1), -1);

    store->SetFloat("k", 2.5f);
    EXPECT_EQ(store->GetFloat("k", 0.0f), 2.5f);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"k"});
}

TEST_P(StoreContract, MissingKeyOrOtherTypeYieldsTheCallersFallback) {
    store->SetInt("int", 1);
    store->SetFloat("float", 1.0f);
    store->SetString("text", "1");

    EXPECT_EQ(store->GetInt("absent", 42), 42);
    EXPECT_EQ(store->GetFloat("absent", 4.2f), 4.2f);
    EXPECT_EQ(store->GetString("absent", "d"), "d");
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetString("absent"), "");

    // No conversion between types: a float 1.0 is not an int 1, nor the text "1".
    EXPECT_EQ(store->GetInt("float", 42), 42);
    EXPECT_EQ(store->GetInt("text", 42), 42);
    EXPECT_EQ(store->GetFloat("int", 4.2f), 4.2f);
    EXPECT_EQ(store->GetString("int", "d"), "d");

    // Keys are case-sensitive.
    EXPECT_EQ(store->GetInt("INT", 42), 42);
}

TEST_P(StoreContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetString("b", "2");
    store->DeleteKey("a");
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->Keys().empty());

    store->SetInt("a", 3);  // the store stays usable after clearing
    EXPECT_EQ(store->GetInt("a", 0), 3);
}

TEST_P(StoreContract, KeysAreSortedByteWise) {
    for (const char* key : {"b", "a", "B", "a_longer", "_", "\xc3\xa9"}) store->SetInt(key, 0);
    store->SetInt("a", 1);  // overwriting does not duplicate
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"B", "_", "a", "a_longer", "b", "\xc3\xa9"}));
}

TEST_P(StoreContract, FlushSucceedsAndKeepsValuesReadable) {
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->Flush());  // nothing pending
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_TRUE(errors.lines.empty());
}

}  // namespace
