// DC state: SaveDC and RestoreDC, the map modes, and selecting and deleting
// GDI objects.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>
#include <support/gdi_canvas.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks DC state and GDI object lifetimes purely through the public calls, reading each result
// back instead of looking inside the DC. A table of read and change functions drives the save and
// restore round trip, so one loop covers fields of different types. The map mode tests set extents
// and origins, push points through LPtoDP and compare the results as text. The object tests follow
// handles through selection, saved levels and deletion. There the order of calls matters, because
// both the current selection and a saved level can hold an object.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Text gives points and sizes the same type as every other field reading, and a failed comparison
// prints both coordinates at once.
std::string text_of(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string text_of(SIZE s) { return std::to_string(s.cx) + "x" + std::to_string(s.cy); }

// One field of the state: how to read it and how to change it.
struct Field {
  const char* name;
  // Returns the value as a string, so that readings taken before and after can sit in one vector
  // whatever their real type.
  std::function<std::string(HDC)> read;
  // Must set a value that differs from the one in a new Canvas DC, since the test requires the
  // reading to change.
  std::function<void(HDC)> change;
};

// The order of the entries matters: the map mode comes first because the extent setters have no
// effect in MM_TEXT, and the two extent entries would then fail to change. The handles are
// captured by value, so the functions stay usable after this returns, but the objects themselves
// must live until the last change has run.
std::vector<Field> state_fields(HGDIOBJ pen, HGDIOBJ brush, HGDIOBJ font, HGDIOBJ bitmap) {
  // Compares objects by handle identity, not by their contents.
  auto ptr = [](HGDIOBJ h) { return std::to_string(reinterpret_cast<std::uintptr_t>(h)); };
  return {
      {"map mode", [](HDC dc) { return std::to_string(GetMapMode(dc)); },
       [](HDC dc) { SetMapMode(dc, MM_ISOTROPIC); }},
      {"window ext",
       [](HDC dc) {
         SIZE s{};
         GetWindowExtEx(dc, &s);
         return text_of(s);
       },
       [](HDC dc) { SetWindowExtEx(dc, 1000, 1000, nullptr); }},
      {"viewport ext",
       [](HDC dc) {
         SIZE s{};
         GetViewportExtEx(dc, &s);
         return text_of(s);
       },
       [](HDC dc) { SetViewportExtEx(dc, 3000, 3000, nullptr); }},
      {"window org",
       [](HDC dc) {
         POINT p{};
         GetWindowOrgEx(dc, &p);
         return text_of(p);
       },
       [](HDC dc) { SetWindowOrgEx(dc, 7, -8, nullptr); }},
      {"viewport org",
       [](HDC dc) {
         POINT p{};
         GetViewportOrgEx(dc, &p);
         return text_of(p);
       },
       [](HDC dc) { SetViewportOrgEx(dc, 30, 40, nullptr); }},
      {"rop2", [](HDC dc) { return std::to_string(GetROP2(dc)); },
       [](HDC dc) { SetROP2(dc, R2_XORPEN); }},
      {"bk mode", [](HDC dc) { return std::to_string(GetBkMode(dc)); },
       [](HDC dc) { SetBkMode(dc, TRANSPARENT); }},
      {"bk colour", [](HDC dc) { return std::to_string(GetBkColor(dc)); },
       [](HDC dc) { SetBkColor(dc, RGB(0, 128, 255)); }},
      {"text colour", [](HDC dc) { return std::to_string(GetTextColor(dc)); },
       [](HDC dc) { SetTextColor(dc, RGB(0, 0, 255)); }},
      {"stretch mode", [](HDC dc) { return std::to_string(GetStretchBltMode(dc)); },
       [](HDC dc) { SetStretchBltMode(dc, COLORONCOLOR); }},
      {"fill mode", [](HDC dc) { return std::to_string(GetPolyFillMode(dc)); },
       [](HDC dc) { SetPolyFillMode(dc, WINDING); }},
      {"arc direction", [](HDC dc) { return std::to_string(GetArcDirection(dc)); },
       [](HDC dc) { SetArcDirection(dc, AD_CLOCKWISE); }},
      {"position",
       [](HDC dc) {
         POINT p{};
         GetCurrentPositionEx(dc, &p);
         return text_of(p);
       },
       [](HDC dc) { MoveToEx(dc, 5, 6, nullptr); }},
      {"clip region",
       [](HDC dc) {
         // GetClipRgn fills a region that must already exist. Without a clip region it returns 0
         // and leaves this one empty, which reads "0:0,0"; after the change below the reading is
         // "1:1,9".
         HRGN r = CreateRectRgn(0, 0, 0, 0);
         RECT box{};
         const int has = GetClipRgn(dc, r);
         GetRgnBox(r, &box);
         DeleteObject(r);
         return std::to_string(has) + ":" + std::to_string(box.left) + "," +
                std::to_string(box.right);
       },
       [](HDC dc) {
         // SelectClipRgn takes a copy of the region, so the handle can be deleted straight away.
         HRGN r = CreateRectRgn(1, 1, 9, 9);
         SelectClipRgn(dc, r);
         DeleteObject(r);
       }},
      {"pen", [=](HDC dc) { return ptr(GetCurrentObject(dc, OBJ_PEN)); },
       [=](HDC dc) { SelectObject(dc, pen); }},
      {"brush", [=](HDC dc) { return ptr(GetCurrentObject(dc, OBJ_BRUSH)); },
       [=](HDC dc) { SelectObject(dc, brush); }},
      {"font", [=](HDC dc) { return ptr(GetCurrentObject(dc, OBJ_FONT)); },
       [=](HDC dc) { SelectObject(dc, font); }},
      {"bitmap", [=](HDC dc) { return ptr(GetCurrentObject(dc, OBJ_BITMAP)); },
       [=](HDC dc) { SelectObject(dc, bitmap); }},
  };
}

TEST(SaveDC, RestoreDCMinusOneRestoresEveryField) {
  Canvas c(10, 10);
  HPEN pen = CreatePen(PS_DOT, 0, kRed);
  HBRUSH brush = CreateSolidBrush(kRed);
  LOGFONTA lf{};
  lf.lfHeight = -20;
  HFONT font = CreateFontIndirectA(&lf);
  HBITMAP bitmap = CreateCompatibleBitmap(c.dc(), 4, 4);
  const std::vector<Field> fields = state_fields(pen, brush, font, bitmap);
  std::vector<std::string> before;
  for (const Field& f : fields) before.push_back(f.read(c.dc()));
  EXPECT_EQ(SaveDC(c.dc()), 1);
  // Runs in table order, with the map mode ahead of the extents.
  for (const Field& f : fields) f.change(c.dc());
  // Without this check a change that did nothing would let the restore below pass for that field
  // without testing it.
  for (size_t i = 0; i < fields.size(); ++i)
    EXPECT_NE(fields[i].read(c.dc()), before[i]) << fields[i].name << " did not change";
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  for (size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(fields[i].read(c.dc()), before[i]) << fields[i].name;
  // Nothing is left to restore.
  EXPECT_FALSE(RestoreDC(c.dc(), -1));
  // The restore has put the earlier objects back, so the DC no longer uses these four.
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush),
                    static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(bitmap)})
    EXPECT_TRUE(DeleteObject(h));
}

TEST(SaveDC, LevelsCountUpAndRestoreGoesBackToAnyOfThem) {
  Canvas c(4, 4);
  // Level n is saved with background RGB(n, 0, 0), so the colour read later tells which level came
  // back.
  for (int level = 1; level <= 3; ++level) {
    SetBkColor(c.dc(), RGB(level, 0, 0));
    EXPECT_EQ(SaveDC(c.dc()), level);
  }
  // This colour belongs to no level, so a restore that did nothing would show.
  SetBkColor(c.dc(), RGB(9, 0, 0));
  // Negative arguments count from the newest level: with three saved, -1 is level 3 and -2 is
  // level 2. Restoring one discards it and those above it.
  EXPECT_TRUE(RestoreDC(c.dc(), -2));  // back past level 3 to level 2
  EXPECT_EQ(GetBkColor(c.dc()), RGB(2, 0, 0));
  EXPECT_FALSE(RestoreDC(c.dc(), 2));  // level 2 is used up
  // A positive argument names the level itself, and level 1 is the only one left.
  EXPECT_TRUE(RestoreDC(c.dc(), 1));
  EXPECT_EQ(GetBkColor(c.dc()), RGB(1, 0, 0));
  EXPECT_FALSE(RestoreDC(c.dc(), 0));
  EXPECT_FALSE(RestoreDC(c.dc(), 1));
  EXPECT_EQ(SaveDC(nullptr), 0);
}

TEST(MapMode, IsotropicScalesAboutTheOrigins) {
  Canvas c(4, 4);
  HDC dc = c.dc();
  EXPECT_EQ(SetMapMode(dc, MM_ISOTROPIC), MM_TEXT);
  // Text of a layer drawn at 2.5 pixels per unit.
  SetWindowExtEx(dc, 1000, 1000, nullptr);
  // The viewport asks for 2.5 on both axes, so the isotropic adjustment leaves it alone. Then x =
  // 100 * 2.5 + 10 = 260 and y = 40 * 2.5 + 20 = 120.
  SetViewportExtEx(dc, 2500, 2500, nullptr);
  SetViewportOrgEx(dc, 10, 20, nullptr);
  POINT p[2] = {{100, 40}, {-3, 0}};
  EXPECT_TRUE(LPtoDP(dc, p, 2));
  EXPECT_EQ(text_of(p[0]), "260,120");
  EXPECT_EQ(text_of(p[1]), "2,20");  // -7.5 rounds away from zero to -8
  EXPECT_TRUE(DPtoLP(dc, p, 1));
  EXPECT_EQ(text_of(p[0]), "100,40");
  // The window origin moves what maps onto the viewport origin.
  SetWindowOrgEx(dc, 100, 40, nullptr);
  p[0] = POINT{100, 40};
  LPtoDP(dc, p, 1);
  EXPECT_EQ(text_of(p[0]), "10,20");
}

TEST(MapMode, IsotropicKeepsUnitsSquareAndSigns) {
  Canvas c(4, 4);
  HDC dc = c.dc();
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  // The axes ask for scales of 3 and 2. The smaller one wins, so the width shrinks from 300 to 200
  // while the height keeps its minus sign.
  SetViewportExtEx(dc, 300, -200, nullptr);
  SIZE s{};
  GetViewportExtEx(dc, &s);
  EXPECT_EQ(text_of(s), "200x-200");
  POINT p{10, 10};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(text_of(p), "20,-20");
  // Changing the window extent adjusts the viewport again.
  SetWindowExtEx(dc, 100, 50, nullptr);
  // The scales are now 200 / 100 = 2 and 200 / 50 = 4, so the height shrinks to 50 * 2 = 100,
  // still negative.
  GetViewportExtEx(dc, &s);
  EXPECT_EQ(text_of(s), "200x-100");
  EXPECT_FALSE(SetViewportExtEx(dc, 0, 10, nullptr));
}

TEST(MapMode, EnteringIsotropicUsesTenthsOfMillimetresUpwards) {
  Canvas c(4, 4);
  SetMapMode(c.dc(), MM_ISOTROPIC);
  // 254 tenths of a millimetre are one inch, which maps to 96 pixels. Logical y grows upwards,
  // hence the minus sign.
  POINT p{254, 254};
  LPtoDP(c.dc(), &p, 1);
  EXPECT_EQ(text_of(p), "96,-96");
}

TEST(MapMode, TextIgnoresExtentsButUsesOrigins) {
  Canvas c(4, 4);
  HDC dc = c.dc();
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  SetViewportExtEx(dc, 5, 5, nullptr);
  SetMapMode(dc, MM_TEXT);
  // Reports success yet changes nothing: the extents stay at the 1x1 that MM_TEXT set, not 7x7 and
  // not the earlier 5x5 viewport.
  EXPECT_TRUE(SetWindowExtEx(dc, 7, 7, nullptr));
  SIZE s{};
  GetWindowExtEx(dc, &s);
  EXPECT_EQ(text_of(s), "1x1");
  SetWindowOrgEx(dc, 3, 4, nullptr);
  SetViewportOrgEx(dc, 10, 10, nullptr);
  // Only the origins count here: 3 - 3 + 10 and 4 - 4 + 10.
  POINT p{3, 4};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(text_of(p), "10,10");
  EXPECT_EQ(SetMapMode(dc, 3), 0);  // other modes are refused
  EXPECT_FALSE(LPtoDP(dc, &p, -1));
}

TEST(MapMode, DrawingScalesItsGeometry) {
  Canvas c(40, 40);
  SetMapMode(c.dc(), MM_ISOTROPIC);
  SetWindowExtEx(c.dc(), 1, 1, nullptr);
  SetViewportExtEx(c.dc(), 2, 2, nullptr);
  SetWindowOrgEx(c.dc(), -5, 0, nullptr);
  // Across, (0 + 5) * 2 = 10 and (10 + 5) * 2 = 30; down, 0 and 20. The right and bottom edges are
  // left out in device pixels, after scaling.
  Rectangle(c.dc(), 0, 0, 10, 10);
  EXPECT_EQ(c.Extent(kWhite), (RECT{10, 0, 30, 20}));
}

TEST(Objects, SelectObjectReturnsWhatItReplaces) {
  Canvas c(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 0, kRed);
  const HGDIOBJ stock = GetStockObject(BLACK_PEN);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), stock);
  EXPECT_EQ(SelectObject(c.dc(), pen), stock);
  // Also frees the pen from the DC before it is deleted below.
  EXPECT_EQ(SelectObject(c.dc(), stock), pen);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_EQ(GetObjectType(c.dc()), OBJ_MEMDC);
  EXPECT_EQ(SelectObject(c.dc(), nullptr), nullptr);
  EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
  DeleteObject(pen);
}

TEST(Objects, DeletingASelectedObjectWaitsUntilTheDcLetsGo) {
  Canvas c(10, 10);
  HPEN pen = CreatePen(PS_SOLID, 0, kRed);
  HGDIOBJ old = SelectObject(c.dc(), pen);
  // The saved level now holds the pen as well as the current selection.
  SaveDC(c.dc());
  EXPECT_TRUE(DeleteObject(pen));
  // The handle is gone for everyone else...
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(c.dc(), pen), nullptr);
  // ...but the DC still draws with it, here and after RestoreDC.
  SelectObject(c.dc(), old);
  // Brings the pen back from the saved level, though its handle can no longer be selected.
  RestoreDC(c.dc(), -1);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 5, 0);
  EXPECT_EQ(c.At(2, 0), kRed);
  SelectObject(c.dc(), old);
}

TEST(Objects, StockObjectsStay) {
  for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH})
    EXPECT_EQ(GetObjectType(GetStockObject(i)), OBJ_BRUSH) << i;
  for (int i : {WHITE_PEN, BLACK_PEN, NULL_PEN})
    EXPECT_EQ(GetObjectType(GetStockObject(i)), OBJ_PEN) << i;
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  // Index 9 lies in the gap between the stock pens and the stock fonts.
  EXPECT_EQ(GetStockObject(9), nullptr);
  // Deleting a stock object succeeds but has no effect, as the next check shows.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
}

TEST(Objects, ABitmapLivesInOneMemoryDcAtATime) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(a);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 8, 8);
  HGDIOBJ old_a = SelectObject(a, bitmap);
  EXPECT_NE(old_a, nullptr);
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  // A saved state of a still holds it.
  SaveDC(a);
  SelectObject(a, old_a);
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  // Makes the bitmap current in a again and uses up the saved level, so it has to be deselected
  // once more before b can take it.
  RestoreDC(a, -1);
  SelectObject(a, old_a);
  HGDIOBJ old_b = SelectObject(b, bitmap);
  EXPECT_NE(old_b, nullptr);
  SelectObject(b, old_b);
  // Window DCs take no bitmap.
  HWND w = quorl::CreateOffscreenWindow(4, 4);
  HDC wdc = GetDC(w);
  EXPECT_EQ(SelectObject(wdc, bitmap), nullptr);
  ReleaseDC(w, wdc);
  DestroyWindow(w);
  DeleteObject(bitmap);
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_FALSE(DeleteDC(b));
}

TEST(Objects, BitmapsReportTheirSizeAndDibSectionsTheirPixels) {
  Canvas c(3, 2);
  HBITMAP ddb = CreateCompatibleBitmap(c.dc(), 5, 7);
  BITMAP bm{};
  EXPECT_EQ(GetObjectA(ddb, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 7);
  // Five pixels of 4 bytes each.
  EXPECT_EQ(bm.bmWidthBytes, 20);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmBits, nullptr);
  // A buffer too small for a BITMAP gets nothing, while a null buffer asks for the size needed.
  EXPECT_EQ(GetObjectA(ddb, 4, &bm), 0);
  EXPECT_EQ(GetObjectA(ddb, 0, nullptr), static_cast<int>(sizeof bm));
  DeleteObject(ddb);
  EXPECT_EQ(GetObjectA(ddb, sizeof bm, &bm), 0);
}

TEST(Objects, BottomUpDibSectionHoldsTheBottomRowFirst) {
  BITMAPINFO bmi{};
  // The positive height of 3 makes the rows bottom-up. Each row takes 4 * 4 = 16 bytes, so the top
  // row is memory row 2.
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bits, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SetPixel(dc, 1, 0, RGB(10, 20, 30));                           // the top row
  const BYTE* px = static_cast<const BYTE*>(bits) + 2 * 16 + 4;  // memory row 2, pixel 1
  // Bytes run blue, green, red. They are read before DeleteObject because the pixel memory belongs
  // to the bitmap.
  EXPECT_EQ(px[0], 30);
  EXPECT_EQ(px[1], 20);
  EXPECT_EQ(px[2], 10);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(Objects, BadRequestsFail) {
  Canvas c(2, 2);
  EXPECT_EQ(CreateCompatibleBitmap(c.dc(), 0, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(c.dc(), 100000, 100000), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
  EXPECT_EQ(CreatePen(9, 0, 0), nullptr);
  EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), nullptr);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Starts out non-null, so the null check after the call proves that a failure clears it.
  void* bits = &bmi;
  EXPECT_EQ(CreateDIBSection(c.dc(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  // Makes the depth valid again, leaving the negative width as the only reason to refuse.
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biWidth = -4;
  EXPECT_EQ(CreateDIBSection(c.dc(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // Its address is a non-null value that no create call returned, and each call must refuse it as
  // a handle.
  int not_an_object = 0;
  EXPECT_FALSE(DeleteObject(&not_an_object));
  EXPECT_EQ(GetObjectType(&not_an_object), 0u);
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(&not_an_object)), nullptr);
}

}  // namespace
