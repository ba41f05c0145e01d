/*
 * Checks the salted password hash against a published vector and the comparison of hex strings.
 */
#include <gtest/gtest.h>

#include "engine/services/secret_hash.hpp"

using namespace engine;

TEST(SecretHashTest, SaltedHashIsPbkdf2Sha256AndRefusesBadSalts) {
  // RFC 7914, section 11: PBKDF2-HMAC-SHA256 of "passwd" with salt "salt", one iteration.
  EXPECT_EQ(SaltedHashHex("passwd", "73616c74", 1), "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5");
  EXPECT_NE(SaltedHashHex("passwd", "73616c74", 2), SaltedHashHex("passwd", "73616c74", 1));
  EXPECT_NE(SaltedHashHex("passwd ", "73616c74", 1), SaltedHashHex("passwd", "73616c74", 1));
  // A salt must be non-empty hex of even length; otherwise the result is an empty string, as with
  // zero iterations below.
  for (const char* bad : {"", "7", "zz", "73616c7"}) EXPECT_EQ(SaltedHashHex("passwd", bad, 1), "") << bad;
  EXPECT_EQ(SaltedHashHex("passwd", "73616c74", 0), "");

  EXPECT_TRUE(SameHex("00ff", "00FF"));
  EXPECT_FALSE(SameHex("00ff", "00fe"));
  EXPECT_FALSE(SameHex("00ff", "00ff00"));
  EXPECT_FALSE(SameHex("", ""));
  // Equal text is not enough: g is no hex digit, so the comparison fails.
  EXPECT_FALSE(SameHex("0g", "0g"));
}
