// Tests read JSON as they like.
TEST(Notes, Reads) { EXPECT_TRUE(Json::parse("{}").is_object()); }
