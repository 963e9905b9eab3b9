#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "foundation/settings_store.h"
#include "foundation/users.h"
#include "platform/dbf/table.h"
#include "platform/launcher/launcher.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

class UsersTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettingValues();
        resetSessionUser();
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("tarvo_users_" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        resetSettingValues();
    }
    paths::Path folder() const { return paths::Path(dir_); }
    paths::Path tablePath() const { return paths::Path(dir_ / "KULLANICIID.DBF"); }
    paths::Path indexPath() const { return paths::Path(dir_ / "KULLIDX.CDX"); }
    std::string rawTable() const {
        std::ifstream in(tablePath().fs(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::vector<std::pair<std::string, std::string>> rows() const {
        std::vector<std::pair<std::string, std::string>> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(tablePath(), dbf::Share::Shared, dbf::Access::ReadOnly));
        for (std::uint32_t r = 1; r <= t.recCount(); ++r) {
            t.go(r);
            out.emplace_back(t.get("KULL_ID"), t.get("PASSWORD"));
        }
        return out;
    }
    // A users table of the current layout with its index, holding the
    // default account; the tests of the edits start from it.
    void makeCurrentTable() {
        ASSERT_TRUE(dbf::Table::create(tablePath(), {{"KULL_ID", 'C', 20, 0},
                                                     {"PASSWORD", 'C', kPasswordFieldWidth, 0}}));
        dbf::Table t;
        ASSERT_TRUE(t.open(tablePath(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.createIndex(indexPath(), "KULLIDX", "KULL_ID", true));
        ASSERT_TRUE(t.append());
        t.put("KULL_ID", "BQWX");
        t.put("PASSWORD", hashPassword("PM63"));
        t.close();
    }
    // A users table as the earlier version wrote it: plain passwords in 20
    // (or in a field of another width).
    void makeOldTable(const std::vector<std::pair<std::string, std::string>>& users,
                      bool withIndex = true, int passwordWidth = 20) {
        ASSERT_TRUE(dbf::Table::create(tablePath(),
                                       {{"KULL_ID", 'C', 20, 0}, {"PASSWORD", 'C', passwordWidth, 0}}));
        dbf::Table t;
        ASSERT_TRUE(t.open(tablePath(), dbf::Share::Exclusive));
        if (withIndex) {
            ASSERT_TRUE(t.createIndex(indexPath(), "KULLIDX", "KULL_ID", true));
        }
        for (const auto& [id, pw] : users) {
            ASSERT_TRUE(t.append());
            t.put("KULL_ID", id);
            t.put("PASSWORD", pw);
        }
        t.close();
    }

    fs::path dir_;
    test::ScopedScriptedUi ui_;
};

TEST_F(UsersTest, NewTableHoldsTheDefaultAccountHashed) {
    ASSERT_TRUE(KONTPWDBF(folder()));
    EXPECT_TRUE(fs::exists(tablePath().fs()));
    EXPECT_TRUE(fs::exists(indexPath().fs()));
    EXPECT_TRUE(ui_->messages().empty());

    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, "BQWX" + std::string(16, ' '));
    EXPECT_TRUE(isPasswordHash(r[0].second));
    EXPECT_EQ(rawTable().find("PM63"), std::string::npos);

    const struct {
        const char* name;
        const char* password;
        bool ok;
    } cases[] = {
        {"BQWX", "PM63", true},  {"bqwx", "pm63", true},  {"  bQwX ", " Pm63  ", true},
        {"BQWX", "PM6", false},  {"BQWX", "PM634", false}, {"BQWX", "", false},
    };
    for (const auto& c : cases) {
        const LoginCheck got = checkLogin(folder(), c.name, c.password);
        EXPECT_TRUE(got.found) << c.name;
        EXPECT_EQ(got.ok, c.ok) << c.name << "/" << c.password;
        EXPECT_EQ(got.userId, "BQWX");
    }
    // A partial or empty name is nobody.
    for (const char* name : {"BQW", "B", "", "   "}) EXPECT_FALSE(checkLogin(folder(), name, "PM63").found) << name;
}

TEST_F(UsersTest, DefaultAccountComesFromTheSettings) {
    settingValues().defaultUserName = " \xFE" "ef ";  // şef
    settingValues().defaultUserPassword = "gizli";
    ASSERT_TRUE(KONTPWDBF(folder()));
    EXPECT_TRUE(checkLogin(folder(), "\xDE" "EF", "G\xDDZL\xDD").ok);  // ŞEF / GİZLİ
    EXPECT_FALSE(checkLogin(folder(), "BQWX", "PM63").found);
}

TEST_F(UsersTest, MissingIndexIsRebuiltKeepingRecords) {
    ASSERT_TRUE(KONTPWDBF(folder()));
    {
        KSERVER users(folder());
        ASSERT_EQ(applyUserEdit(users, "BQWX", "PM63", "x1", "x1", "ZEYNEP", true),
                  UserEditResult::Written);
    }
    fs::remove(indexPath().fs());
    ASSERT_TRUE(KONTPWDBF(folder()));
    EXPECT_TRUE(fs::exists(indexPath().fs()));
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_TRUE(checkLogin(folder(), "zeynep", "X1").ok);
    EXPECT_TRUE(checkLogin(folder(), "bqwx", "pm63").ok);
}

// The start-up check leaves no plain password behind, whoever logs in
// next: an older table (narrow field) is rebuilt with every password
// hashed, and a table an earlier build widened while hashing only at login
// has its plain rows hashed in place. Each user still logs in as before.
TEST_F(UsersTest, StartUpHashesEveryPlainPassword) {
    for (const int width : {20, kPasswordFieldWidth}) {
        SCOPED_TRACE(width);
        fs::remove(tablePath().fs());
        fs::remove(indexPath().fs());
        // The widest row: a plain password as long as the old field allows.
        makeOldTable({{"BORA", "SECRET"}, {"ESKI", "OLDPW"}, {"CEM", "PAROLA"},
                      {"DERYA", "\xDE\xDD" "FRE"}, {"EMRE", "ABCDEFGHJKLMNOPQRSTU"}},
                     true, width);
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(tablePath(), dbf::Share::Exclusive));
            ASSERT_TRUE(t.go(2) && t.deleteRecord());
        }
        ASSERT_TRUE(KONTPWDBF(folder()));
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(tablePath(), dbf::Share::Shared, dbf::Access::ReadOnly));
            EXPECT_EQ(t.field(t.fieldPos("PASSWORD")).length, kPasswordFieldWidth);
            ASSERT_EQ(t.recCount(), 5u);  // every row kept at its place, the deleted one still deleted
            ASSERT_TRUE(t.go(2));
            EXPECT_TRUE(t.deleted());
            EXPECT_EQ(t.get("KULL_ID").substr(0, 4), "ESKI");
        }
        EXPECT_FALSE(fs::exists(tablePath().withSuffix(".new").fs()));
        const std::string raw = rawTable();
        for (const char* pw : {"SECRET", "OLDPW", "PAROLA", "\xDE\xDD" "FRE", "ABCDEFGHJKLMNOPQRSTU"})
            EXPECT_EQ(raw.find(pw), std::string::npos) << pw;
        for (const auto& [id, pw] : rows()) EXPECT_TRUE(isPasswordHash(pw)) << id;

        EXPECT_FALSE(checkLogin(folder(), "ESKI", "OLDPW").found);  // a deleted row is nobody
        EXPECT_FALSE(checkLogin(folder(), "bora", "wrong").ok);
        EXPECT_TRUE(checkLogin(folder(), "bora", "secret").ok);
        EXPECT_TRUE(checkLogin(folder(), "BORA", "SECRET").ok);
        EXPECT_FALSE(checkLogin(folder(), "BORA", "SECRE").ok);
        EXPECT_TRUE(checkLogin(folder(), "CEM", "parola").ok);
        EXPECT_TRUE(checkLogin(folder(), "derya", "\xFEifre").ok);  // şifre, Turkish upper-cased
        EXPECT_TRUE(checkLogin(folder(), "emre", "abcdefghjklmnopqrstu").ok);
        {
            KSERVER users(folder());  // the deleted row's name stays taken
            EXPECT_EQ(applyUserEdit(users, "CEM", "PAROLA", "N", "N", "ESKI", true),
                      UserEditResult::DuplicateName);
        }
        const std::string after = rawTable();
        ASSERT_TRUE(KONTPWDBF(folder()));  // a table without plain passwords is left as it is
        EXPECT_EQ(rawTable(), after);
    }
}

// The login offers the users of an old table, never its deleted rows.
TEST_F(UsersTest, TheLoginOffersNoDeletedRow) {
    makeOldTable({{"BORA", "SECRET"}, {"ESKI", "OLDPW"}, {"CEM", "PAROLA"}}, true, 20);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(tablePath(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.go(2) && t.deleteRecord());
    }
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "after the start-up check" : "as it was");
        if (upgraded) {
            ASSERT_TRUE(KONTPWDBF(folder()));
        }
        KSERVER users(folder());
        EXPECT_EQ(loginUserNames(users), (std::vector<std::string>{"BORA", "CEM"}));
    }
}

// A plain password that a table still holds (the start-up check could not
// hash it) is accepted and replaced by its hash at that login.
TEST_F(UsersTest, PlainPasswordMetAtLoginIsReplacedByItsHash) {
    makeOldTable({{"BQWX", hashPassword("PM63")}, {"CEM", "PAROLA"}}, true, kPasswordFieldWidth);
    EXPECT_FALSE(checkLogin(folder(), "cem", "wrong").ok);
    EXPECT_NE(rawTable().find("PAROLA"), std::string::npos);  // a failed login changes nothing
    EXPECT_TRUE(checkLogin(folder(), "cem", "parola").ok);
    EXPECT_EQ(rawTable().find("PAROLA"), std::string::npos);
    EXPECT_TRUE(isPasswordHash(rows()[1].second));
    EXPECT_TRUE(checkLogin(folder(), "CEM", "PAROLA").ok);
}

TEST_F(UsersTest, StartUpCheckFailuresAreShownAndGiveFalse) {
    // A folder that does not exist: the table cannot be made.
    EXPECT_FALSE(KONTPWDBF(paths::Path(dir_ / "missing")));
    // A file that is no table: it is reported and left as it is.
    { std::ofstream(tablePath().fs(), std::ios::binary) << "garbage"; }
    EXPECT_FALSE(KONTPWDBF(folder()));
    const auto& m = ui_->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].caption, "Error...");
    EXPECT_EQ(m[0].icon, ui::Icon::Warning);
    EXPECT_EQ(m[0].text, "File creation failed...");
    EXPECT_EQ(m[1].text.rfind("Opening protection file failed: ", 0), 0u);
    EXPECT_EQ(rawTable(), "garbage");
    EXPECT_FALSE(fs::exists(indexPath().fs()));
}

TEST_F(UsersTest, NoTableWithoutItsDefaultAccount) {
    settingValues().defaultUserName = "   ";
    EXPECT_FALSE(KONTPWDBF(folder()));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "Adding record to user file failed...");
    EXPECT_TRUE(fs::is_empty(dir_));  // nothing half made is left behind
    resetSettingValues();
    EXPECT_TRUE(KONTPWDBF(folder()));  // the next start makes it
    EXPECT_TRUE(checkLogin(folder(), "BQWX", "PM63").ok);
}

TEST_F(UsersTest, ChangeRewritesTheLoggedInUsersRecord) {
    makeCurrentTable();
    {
        KSERVER users(folder());
        // "yeni" upper-cases to "YENİ", which is not "YENI".
        EXPECT_EQ(applyUserEdit(users, "BQWX", "pm63", "yeni", "YENI", "ahmet", false),
                  UserEditResult::PasswordMismatch);
    }
    {
        KSERVER users(folder());
        EXPECT_EQ(applyUserEdit(users, "BQWX", "pm63", "yeni", "YEN\xDD", " ahmet ", false),
                  UserEditResult::Written);
    }
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, "AHMET" + std::string(15, ' '));
    EXPECT_FALSE(checkLogin(folder(), "BQWX", "PM63").found);
    EXPECT_TRUE(checkLogin(folder(), "AHMET", "yeni").ok);
    EXPECT_FALSE(checkLogin(folder(), "AHMET", "PM63").ok);
    // The same name may be kept while only the password changes.
    {
        KSERVER users(folder());
        EXPECT_EQ(applyUserEdit(users, "AHMET", "YEN\xDD", "ikinci", "ikinci", "Ahmet", false),
                  UserEditResult::Written);
    }
    EXPECT_TRUE(checkLogin(folder(), "ahmet", "ikinci").ok);
}

TEST_F(UsersTest, EditChecksRefuseAndWriteNothing) {
    makeCurrentTable();
    {
        KSERVER users(folder());
        ASSERT_EQ(applyUserEdit(users, "BQWX", "PM63", "p", "p", "OTHER", true),
                  UserEditResult::Written);
    }
    const auto before = rows();
    const struct {
        const char *user, *current, *pw, *retype, *name;
        bool newUser;
        UserEditResult want;
    } cases[] = {
        {"BQWX", "WRONG", "a", "a", "NEW", true, UserEditResult::WrongCurrentPassword},
        {"NOBODY", "PM63", "a", "a", "NEW", true, UserEditResult::WrongCurrentPassword},
        {"BQWX", "PM63", "", "", "NEW", true, UserEditResult::EmptyNewPassword},
        {"BQWX", "PM63", "   ", "   ", "NEW", true, UserEditResult::EmptyNewPassword},
        {"BQWX", "PM63", "a", "b", "NEW", true, UserEditResult::PasswordMismatch},
        {"BQWX", "PM63", "a", "a", "  ", true, UserEditResult::EmptyUserName},
        {"BQWX", "PM63", "a", "a", "other", true, UserEditResult::DuplicateName},
        {"BQWX", "PM63", "a", "a", "bqwx", true, UserEditResult::DuplicateName},
        {"BQWX", "PM63", "a", "a", "Other", false, UserEditResult::DuplicateName},
        {"BQWX", "PM63", "a", "a", "ABCDEFGHIJKLMNOPQRSTU", true, UserEditResult::TooLong},
        {"BQWX", "PM63", "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTU", "NEW", true,
         UserEditResult::TooLong},
    };
    for (const auto& c : cases) {
        KSERVER users(folder());
        EXPECT_EQ(applyUserEdit(users, c.user, c.current, c.pw, c.retype, c.name, c.newUser), c.want)
            << c.user << " " << c.pw << " " << c.name;
    }
    EXPECT_EQ(rows(), before);
}

TEST_F(UsersTest, NewUserIsAddedAndNamesOfTwentyFit) {
    makeCurrentTable();
    {
        KSERVER users(folder());
        EXPECT_EQ(applyUserEdit(users, "BQWX", "PM63", "ABCDEFGHJKLMNOPQRSTU",
                                "abcdefghjklmnopqrstu", "ABCDEFGHIJKLMNOPQRST", true),
                  UserEditResult::Written);
    }
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_TRUE(checkLogin(folder(), "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHJKLMNOPQRSTU").ok);
    EXPECT_TRUE(checkLogin(folder(), "BQWX", "PM63").ok);
}

TEST_F(UsersTest, TurkishLettersAreUpperCasedTheTurkishWay) {
    makeCurrentTable();
    {
        KSERVER users(folder());
        // name "iğde", password "ılık" typed in lower case
        ASSERT_EQ(applyUserEdit(users, "BQWX", "PM63", "\xFDl\xFDk", "\xFDl\xFDk", "i\xF0" "de", true),
                  UserEditResult::Written);
    }
    const struct {
        std::string name, password;
        bool found, ok;
    } cases[] = {
        {"\xDD\xD0" "DE", "ILIK", true, true},          // İĞDE / ILIK
        {"i\xF0" "de", "\xFDl\xFDk", true, true},       // as typed
        {"\xDD\xF0" "De", "Il\xFDK", true, true},       // mixed case
        {"I\xD0" "DE", "ILIK", false, false},           // dotless I is another letter
        {"\xDD\xD0" "DE", "\xDDL\xDDK", true, false},   // İLİK is not ILIK
        {"\xDD\xD0" "DE", "ilik", true, false},         // i upper-cases to İ
    };
    for (const auto& c : cases) {
        const LoginCheck got = checkLogin(folder(), c.name, c.password);
        EXPECT_EQ(got.found, c.found) << c.name;
        EXPECT_EQ(got.ok, c.ok) << c.name << "/" << c.password;
    }
}

TEST_F(UsersTest, NarrowOldTableStillLogsInWithoutCuttingAHash) {
    makeOldTable({{"BORA", "SECRET"}}, false);
    // Start-up check not run: the field cannot hold a hash and is left as it is.
    EXPECT_TRUE(checkLogin(folder(), "bora", "secret").ok);
    EXPECT_TRUE(checkLogin(folder(), "bora", "secret").ok);
    EXPECT_NE(rawTable().find("SECRET"), std::string::npos);
}

TEST_F(UsersTest, StoredHashNeverHoldsThePassword) {
    makeCurrentTable();
    const char* const passwords[] = {"PAROLA1", "\xDE\xDD\xDE\xDD", "12345678901234567890"};
    int n = 0;
    for (const char* pw : passwords) {
        KSERVER users(folder());
        ASSERT_EQ(applyUserEdit(users, "BQWX", "PM63", pw, pw, "U" + std::to_string(n++), true),
                  UserEditResult::Written);
    }
    const std::string raw = rawTable();
    for (const char* pw : passwords) EXPECT_EQ(raw.find(pw), std::string::npos) << pw;
    for (const auto& [id, stored] : rows()) {
        EXPECT_TRUE(isPasswordHash(stored)) << id;
        for (const char* pw : passwords) EXPECT_NE(stored.substr(0, stored.find(' ')), pw);
    }
    // Two users with the same password get different hashes (salted).
    EXPECT_NE(hashPassword("SAME"), hashPassword("SAME"));
    EXPECT_TRUE(passwordMatches(hashPassword("same"), "SAME"));
}

// The tests hash at the lightest cost, which their main sets. The program
// itself hashes at libsodium's interactive cost, and every hash is checked by
// the limits written in it, whatever the cost in force.
TEST_F(UsersTest, TheProgramHashesAtTheInteractiveCost) {
    const std::optional<std::string> printed = launcher::runForOutput({test::siblingProgram("password_hash"), "pm63"});
    ASSERT_TRUE(printed);
    const std::string programs = printed->substr(0, printed->find('\n'));
    EXPECT_TRUE(programs.starts_with("$argon2id$v=19$m=65536,t=2,p=1$")) << programs;
    const std::string tests = hashPassword("pm63");
    EXPECT_TRUE(tests.starts_with("$argon2id$v=19$m=8,t=1,p=1$")) << tests;
    // Checking a hash at the program's cost takes as long as making one.
    EXPECT_TRUE(isPasswordHash(programs));
    EXPECT_TRUE(passwordMatches(programs, " PM63 "));
    EXPECT_TRUE(isPasswordHash(tests));
    EXPECT_TRUE(passwordMatches(tests, " PM63 "));
    EXPECT_FALSE(passwordMatches(tests, "PM64"));
}

}  // namespace
