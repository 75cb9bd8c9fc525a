/*
 * Checks how the format picker's rows are built from the catalogue and the "lstformat" section.
 * Category rows are listed, and a category whose stored flag is "0" is followed by its formats.
 * Expanding or collapsing inserts or removes exactly that category's rows. SaveCategoryState
 * writes the flags back, so a list built again shows the same rows.
 */
#include "core/FormatList.h"
#include "TestEnv.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"

namespace {

class FormatListTest : public GlobalEnv
{
protected:
    TFormatList list;
    TFormatNames names;

    // Category rows map to -1 - Code, so category 0 becomes -1 and category 3 becomes -4, and they
    // never clash with format codes such as 0.
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (int i = 0; i < list.count(); ++i)
            out.push_back(list.info(i).IsCategory ? -1 - list.info(i).Code : list.info(i).Code);
        return out;
    }
};

TEST_F(FormatListTest, WithoutCategoryStateAllCategoriesStartCollapsed)
{
    names[40][40] = "stale";
    BuildFormatList(list, names);
    ASSERT_EQ(list.count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TItemInfo &info = list.info(i);
        EXPECT_TRUE(info.IsCategory);
        EXPECT_FALSE(info.IsFormat);
        EXPECT_TRUE(info.Collapsed);
        EXPECT_EQ(info.Code, i);
        EXPECT_EQ(info.GroupTag, "");
    }
    EXPECT_EQ(list.text(1), "General Video formates");
    // The names table is indexed by category, then by position within it. Category 1 has ten
    // formats, so index 9 is its last format and index 10 is empty, even though the category is
    // collapsed.
    EXPECT_EQ(names[1][9], "DV - PAL -Digital Video Format (*.dv)");
    EXPECT_EQ(names[2][6], "AC-3 Audio Codec (*.ac3)");
    EXPECT_EQ(names[1][10], "");
    EXPECT_EQ(list.text(3), "Modern formats");
    EXPECT_EQ(names[3][0], "H.265/HEVC Video (*.mp4)");
    EXPECT_EQ(names[40][40], "") << "building empties the whole table";
}

TEST_F(FormatListTest, ExpandedCategoryIsFollowedByItsFormats)
{
    // Key "1" with value "0" marks category 1 as expanded; categories that have no key stay
    // collapsed.
    GlobalObject->Settings().writeString("lstformat", "1", "0");
    BuildFormatList(list, names);
    EXPECT_EQ(codes(), (std::vector<int>{-1, -2, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, -3, -4}));
    EXPECT_FALSE(list.info(1).Collapsed);
    EXPECT_TRUE(list.info(2).IsFormat);
    EXPECT_EQ(list.info(2).GroupTag, "");
    EXPECT_EQ(list.text(5), "H.264/MPEG-4 AVC Video (*.mp4)");
}

TEST_F(FormatListTest, ExpandAndCollapseInsertAndRemoveExactlyTheCategoryRows)
{
    BuildFormatList(list, names);
    list.ExpandCategory(1, names);
    EXPECT_EQ(list.count(), 14);
    EXPECT_FALSE(list.info(1).Collapsed);
    // A row added by ExpandCategory carries a group tag, while the same row built by
    // BuildFormatList has an empty one.
    EXPECT_EQ(list.info(2).GroupTag, "Apple iPod");
    EXPECT_EQ(list.info(11).Code, 109);
    EXPECT_EQ(list.text(12), "General Audio formates");

    // The arguments are row indices, not category numbers. After category 1 opens its ten rows,
    // category 2 sits at row 12, and its seven formats bring the count to 21.
    list.ExpandCategory(12, names);
    EXPECT_EQ(list.count(), 21);
    list.CollapseCategory(1);
    EXPECT_EQ(codes(), (std::vector<int>{-1, -2, -3, 200, 201, 202, 203, 204, 205, 206, -4}));
    EXPECT_TRUE(list.info(1).Collapsed);
    // Once category 1 is closed, category 3 is at row 10. After row 2 collapses its seven formats,
    // category 3 moves up to row 3, which is the row the last collapse uses.
    list.ExpandCategory(10, names);
    EXPECT_EQ(codes(),
              (std::vector<int>{-1, -2, -3, 200, 201, 202, 203, 204, 205, 206, -4, 300, 301, 302, 303, 304, 305}));
    list.CollapseCategory(2);
    list.CollapseCategory(3);
    EXPECT_EQ(list.count(), 4);
}

TEST_F(FormatListTest, CategoryStateSurvivesARestart)
{
    BuildFormatList(list, names);
    list.ExpandCategory(1, names);
    SaveCategoryState(list);
    const IniFile ini = GlobalObject->Settings();
    // Each category is saved under its index, with "1" for collapsed and "0" for expanded.
    EXPECT_EQ(ini.readString("lstformat", "0", ""), "1");
    EXPECT_EQ(ini.readString("lstformat", "1", ""), "0");
    EXPECT_EQ(ini.readString("lstformat", "2", ""), "1");
    EXPECT_EQ(ini.readString("lstformat", "3", ""), "1");

    TFormatList again;
    BuildFormatList(again, names);
    EXPECT_EQ(again.count(), 14);
    EXPECT_EQ(again.info(2).Code, 100);
}

TEST_F(FormatListTest, ZoomKeyWrittenInOneSpellingIsReadInTheOther)
{
    GlobalObject->Settings().writeString(FormatSection(103), "paraZoom", "pan");
    // Keys match regardless of case, so a key written as paraZoom is read as parazoom.
    EXPECT_EQ(GlobalObject->Settings().readString(FormatSection(103), "parazoom", "lbox"), "pan");
}

} // namespace
