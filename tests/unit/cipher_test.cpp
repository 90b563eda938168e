// SPDX-License-Identifier: Apache-2.0
// The keyed text cipher: the code range of every shift, and CRIPT / UNCRIPT end to end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Harness.h"
#include "builtins/library/CipherShift.h"

namespace {

using builtins::DecipherCode;
using builtins::EncipherCode;

// Every letter of the code page: Latin, Russian with Ё/ё, and the other Cyrillic letters.
std::vector<int> KeyLetters() {
    std::vector<int> codes;
    for (int c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
    for (int c = 'a'; c <= 'z'; ++c) codes.push_back(c);
    for (int c = 0xC0; c <= 0xFF; ++c) codes.push_back(c);
    for (int c :
         {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1,
          0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF})
        codes.push_back(c);
    return codes;
}

// Enciphering stays within 0..255 and deciphering gives the code back.
void ExpectRoundTrip(int textCode, int keyCode, int position) {
    const auto enciphered = EncipherCode(static_cast<unsigned char>(textCode), keyCode, position);
    ASSERT_TRUE(enciphered) << "text " << textCode << " key " << keyCode << " at " << position;
    const auto deciphered = DecipherCode(*enciphered, keyCode, position);
    ASSERT_TRUE(deciphered) << "text " << textCode << " key " << keyCode << " at " << position;
    EXPECT_EQ(*deciphered, textCode);
}

TEST(CipherShift, EveryPrintableCodeSurvivesAnyLetterKeyOfUpTo16Letters) {
    for (int position = 1; position <= 16; ++position)
        for (int key : KeyLetters())
            for (int c = 32; c <= 255; ++c) ExpectRoundTrip(c, key, position);
}

TEST(CipherShift, TabsAndLineEndsSurviveTheDefaultKey) {
    const std::string key = "zuv";
    std::vector<int> codes = {9, 10, 13};
    for (int c = 32; c <= 255; ++c) codes.push_back(c);
    for (int position = 1; position <= 3; ++position)
        for (int c : codes) ExpectRoundTrip(c, key[position - 1], position);
}

TEST(CipherShift, FollowsTheOddAndEvenRules) {
    // odd: floor(k / 13) - round(sqrt(i)); even: round(k / 14), halves to even
    EXPECT_EQ(builtins::CipherShift('z', 1), 9 - 1);
    EXPECT_EQ(builtins::CipherShift('v', 3), 9 - 2);
    EXPECT_EQ(builtins::CipherShift('A', 15), 5 - 4);
    EXPECT_EQ(builtins::CipherShift('u', 2), 8);
    EXPECT_EQ(builtins::CipherShift(7, 2), 0);   // 0.5 rounds to 0
    EXPECT_EQ(builtins::CipherShift(21, 4), 2);  // 1.5 rounds to 2
    EXPECT_FALSE(EncipherCode(5, 'z', 1));
    EXPECT_FALSE(DecipherCode(250, 'z', 1));
}

// A fresh configuration folder, so that the default key comes from a file of the test's own.
class Cipher : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orsel-cipher-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
    }

    // Runs a typed line (UTF-8) and returns ResultText as it stands (code page 1251).
    std::string Result(std::string_view line) {
        o_.Eval(line);
        return o_.in.ResultText;
    }
    // CRIPT of a code page 1251 text, optionally with a key: the text between the quotes.
    std::string Encipher(std::string_view utf8Text, std::string_view utf8Key = {}) {
        std::string line = "CRIPT,\"" + std::string(utf8Text) + "\"";
        if (!utf8Key.empty()) line += ",\"" + std::string(utf8Key) + "\"";
        const std::string quoted = Result(line);
        EXPECT_GE(quoted.size(), 2u);
        return quoted.substr(1, quoted.size() - 2);
    }
    // UNCRIPT of a file holding `content` byte for byte.
    std::string Decipher(std::string_view content, std::string_view utf8Key = {}) {
        const std::string file = (dir_ / "enciphered.txt").string();
        EXPECT_TRUE(o_.host.WriteWholeFile(file, content));
        std::string line = "UNCRIPT,\"" + file + "\"";
        if (!utf8Key.empty()) line += ",\"" + std::string(utf8Key) + "\"";
        return Result(line);
    }
    std::string Cp(std::string_view utf8) { return text::Utf8ToCp1251(utf8); }
    std::filesystem::path ConfigFile() const { return dir_ / "config" / "orsel" / "orsel.ini"; }

    std::filesystem::path dir_;
    testing_support::Orsel o_;
};

TEST_F(Cipher, RoundTripsRestoreTheText) {
    struct Case {
        std::string text, key;  // UTF-8 source text; an empty key means the default one
        std::string plain;      // the text the built-in receives, when it differs
    };
    const std::vector<Case> cases = {
        {"Hello world", ""},
        {"Hello world", "Secret"},
        {"Привет','мир и Ёж", "ключЁё", "Привет,мир и Ёж"},
        {"Mixed Текст 123 ~!@#", "AbcdefghijklmnoP"},  // 16 key letters
        {"a", "яяя"},
        {"", "key"},
    };
    for (const auto& c : cases) {
        const std::string enciphered = Encipher(c.text, c.key);
        const std::string plain = Cp(c.plain.empty() ? c.text : c.plain);
        EXPECT_EQ(enciphered.size(), plain.size()) << c.text;
        if (!plain.empty()) {
            EXPECT_NE(enciphered, plain) << c.text;
        }
        EXPECT_EQ(enciphered.find(' '), std::string::npos) << c.text;
        EXPECT_EQ(Decipher(enciphered, c.key), "\"" + plain + "\"") << c.text << " / " << c.key;
    }
}

TEST_F(Cipher, RussianKeywordsMatchTheEnglishOnes) {
    const std::string english = Result("CRIPT,\"abc\",\"xy\"");
    EXPECT_EQ(Result("ШИФР,\"abc\",\"xy\""), english);
    const std::string inner = english.substr(1, english.size() - 2);
    ASSERT_TRUE(o_.host.WriteWholeFile((dir_ / "f").string(), inner));
    EXPECT_EQ(Result("РАСШИФР,\"" + (dir_ / "f").string() + "\",\"xy\""), "\"abc\"");
}

TEST_F(Cipher, SpacesTravelAsCode160) {
    // A code 160 in the text comes back as a space, like a space itself.
    const std::string enciphered = Encipher("a\u00A0b c", "key");
    EXPECT_EQ(Decipher(enciphered, "key"), "\"a b c\"");
    EXPECT_EQ(enciphered, Encipher("a b c", "key"));
}

TEST_F(Cipher, DefaultKeyIsTheConfiguredOne) {
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
    EXPECT_EQ(Encipher("Some text"), Encipher("Some text", "zuv"));
    // The first use writes the factory key into the configuration, private to the user.
    ASSERT_TRUE(std::filesystem::exists(ConfigFile()));
    std::ifstream in(ConfigFile());
    const std::string config((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_NE(config.find("[cipher]"), std::string::npos);
    EXPECT_NE(config.find("key=zuv"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(ConfigFile()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A changed setting is used by both built-ins; a Cyrillic key is read as UTF-8.
    std::ofstream(ConfigFile()) << "[cipher]\nkey=Ключ\n";
    const std::string enciphered = Encipher("Some text");
    EXPECT_EQ(enciphered, Encipher("Some text", "Ключ"));
    EXPECT_EQ(Decipher(enciphered), "\"Some text\"");
}

TEST_F(Cipher, AnEmptyConfiguredKeyFails) {
    std::filesystem::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile()) << "[cipher]\nkey=\n";
    EXPECT_EQ(Result("CRIPT,\"abc\""), "\"\"");
}

TEST_F(Cipher, TextsAreCutTo32000Characters) {
    const std::string text(40000, 'q');
    const std::string enciphered = Encipher(text, "ab");
    EXPECT_EQ(enciphered.size(), 32000u);
    EXPECT_EQ(enciphered, Encipher(text.substr(0, 32000), "ab"));
    // A file of 40000 enciphered characters deciphers to its first 32000.
    const std::string file = Encipher(std::string(20000, 'q'), "ab") + enciphered;
    ASSERT_EQ(file.size(), 52000u);
    EXPECT_EQ(Decipher(file.substr(0, 40000), "ab"), "\"" + std::string(32000, 'q') + "\"");
}

TEST_F(Cipher, KeysAreCutTo256Characters) {
    // Keys of ordinary letters past 16 positions still fit a text of ordinary letters.
    std::string key;
    for (int i = 0; i < 300; ++i) key += static_cast<char>('a' + i % 26);
    const std::string text(600, 'm');
    std::string otherTail = key.substr(0, 256) + std::string(44, 'z');
    std::string differentAt256 = key.substr(0, 255) + "z" + key.substr(256);

    const std::string enciphered = Encipher(text, key);
    EXPECT_EQ(enciphered, Encipher(text, otherTail));
    EXPECT_NE(enciphered, Encipher(text, differentAt256));
    EXPECT_EQ(Decipher(enciphered, otherTail), "\"" + text + "\"");
    EXPECT_EQ(Decipher(enciphered, key.substr(0, 256)), "\"" + text + "\"");
}

TEST_F(Cipher, ZeroMissingFilesAndOutOfRangeCodesGiveTheEmptyText) {
    EXPECT_EQ(Result("CRIPT,\"0\",\"key\""), "\"\"");
    EXPECT_EQ(Result("CRIPT,,\"key\""), "\"\"");  // an empty argument is 0
    EXPECT_EQ(Decipher("0", "key"), "\"\"");
    EXPECT_EQ(Result("UNCRIPT,\"" + (dir_ / "missing").string() + "\",\"key\""), "\"\"");

    // Key "!" at position 7 raises codes: "я" (255) cannot be enciphered there.
    ASSERT_FALSE(EncipherCode(0xFF, '!', 7));
    EXPECT_EQ(Result("CRIPT,\"aaaaaaя\",\"aaaaaa!\""), "\"\"");
}

TEST_F(Cipher, UncriptKeepsWhatWasDecipheredBeforeAFailure) {
    // 160 stays 160 and no quotes are added when the third character cannot be deciphered.
    std::string content;
    content += static_cast<char>(*EncipherCode(0xA0, 'z', 1));
    content += static_cast<char>(*EncipherCode('b', 'u', 2));
    content += '\xFF';
    ASSERT_FALSE(DecipherCode(0xFF, 'v', 3));
    EXPECT_EQ(Decipher(content, "zuv"),
              "\xA0"
              "b");
}

TEST_F(Cipher, LineEndsInTheFileAreDecipheredToo) {
    const std::string enciphered = Encipher("line", "zuv");
    const std::string result = Decipher(enciphered + "\r\n", "zuv");
    EXPECT_EQ(result.size(), std::string("\"line\r\n\"").size());
    EXPECT_EQ(result.substr(0, 5), "\"line");
}

}  // namespace
