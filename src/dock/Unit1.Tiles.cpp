// Loading a group and building its tiles: icon, hint, effect, animations.
#include "dock/Unit1.h"

#include "core/Layout.h"
#include "dock/DockAccessibility.h"
#include "icons/IconCache.h"
#include "platform/FileProbe.h"
#include "ui_Unit1.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainterPath>

#include <cmath>

// ---- groups -----------------------------------------------------------------------

QString TForm1::groupFileName(int index) const
{
    return HomePath + QStringLiteral("PondwillowPath%1.txt").arg(index);
}

void TForm1::saveGroup()
{
    const std::size_t group = std::size_t(MenuIndex);
    TStringList file;
    static_cast<QStringList&>(file) = keptLines_[group].fileLines(*LaunchPath[group]);
    file.SaveToFile(groupFileName(MenuIndex));
}

void TForm1::moveEntry(int from, int to)
{
    TStringList& list = *LaunchPath[std::size_t(MenuIndex)];
    keptLines_[std::size_t(MenuIndex)].carryMove(list.size(), from, to);
    list.move(from, to);
}

void TForm1::removeEntry(int index)
{
    TStringList& list = *LaunchPath[std::size_t(MenuIndex)];
    keptLines_[std::size_t(MenuIndex)].carryRemove(list.size(), index);
    list.removeAt(index);
}

bool TForm1::isAddMode() const
{
    return ui->AddMenu->isChecked();
}

void TForm1::clearTiles()
{
    for (TImage* tile : LaunchBtn.clear())
        disposeTile(tile);
}

void TForm1::disposeTile(TImage* tile)
{
    if (tile->scene())
        tile->scene()->removeItem(tile);
    tile->setHandlers(nullptr);
    // Deleted later, so a handler that is running on the tile (a menu
    // command, the end of its jump) finishes first.
    tile->deleteLater();
}

void TForm1::SetMenu(int index)
{
    PassGuard pass(*this);
    loadCache_ = LoadCache();
    // A group is shown from its first tile on.
    scroll_ = 0;
    // The layout prelude comes before the load, the cursor start after it.
    BeginLayout();
    TStringList& list = *LaunchPath[std::size_t(index)];
    list.clear();
    pw::KeptLines& kept = keptLines_[std::size_t(index)];
    kept.clear();
    DropTarget1->setVisible(false);
    TStringList lines;
    const bool read = lines.LoadFromFile(groupFileName(index));
    if (!read)
        SetTransparency(true);
    if (!read || lines.isEmpty()) {
        DropTarget1->setVisible(true);
        ui->AddMenu->setChecked(true);
        ui->AddMenu2->setChecked(true);
    }
    startCursor();
    // The entries' files, then which of them are there, all at once. A line
    // in the form it is held in (nearly every line is) is kept as read,
    // shared, and its file is a part of it: such an entry is neither split
    // nor composed. Any other line is held as its entry composed again.
    QList<QStringView> files;
    files.reserve(lines.size());
    QStringList held = lines;
    QStringList parsedFiles;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An empty line holds no entry and is not written back.
        const QString& line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (const qsizetype length = pw::plainFileLength(line); length >= 0) {
            files << QStringView(line).first(length);
            continue;
        }
        const TRec entry = pw::entryFromLine(line).value_or(TRec{});
        if (QString composed = pw::composeEntryLine(entry); composed != line)
            held[i] = std::move(composed);
        parsedFiles << entry.fname;
        files << QStringView(parsedFiles.last());
    }
    const QList<bool> there = pw::platform::filesExist(files);
    LaunchBtn.reserve(files.size());
    list.reserve(files.size());
    qsizetype file = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty())
            continue;
        // An entry whose file is not there now (a drive not mounted yet, a
        // folder, a broken link) makes no tile, but its line is kept as read
        // after the shown line before it, so that a save writes it back and a
        // later load shows it again once the file is there.
        if (!there.at(file++)) {
            kept.keep(int(list.size()) - 1, line);
            continue;
        }
        placeEntry(held.at(i));
    }
    // The window's length follows the last entry's place only: the entries'
    // places do not depend on it, so it is set once.
    if (!list.isEmpty())
        lengthen();
    EndLayout();
    keepKeyFocusOnRow();
    pw::access::rowChanged(*this, pw::access::RowChange::Group);
}

void TForm1::MenuClick(int group)
{
    groupItem(group)->setChecked(true);
    MenuIndex = group;
    clearTiles();
    SetMenu(MenuIndex);
}

// ---- tiles ----------------------------------------------------------------------------

void TForm1::AddBtn(const TRec& entry)
{
    addTile(pw::composeEntryLine(entry));
}

// Adds the entry whose line, as the group list holds it, is `line` to the
// row, and lengthens the window for it.
void TForm1::addTile(const QString& line)
{
    PassGuard pass(*this);
    placeEntry(line);
    lengthen();
}

// A dock may hold a great many entries, so an entry keeps only its line and
// its place (see TTileRow); its tile is made once it is on screen.
void TForm1::placeEntry(const QString& line)
{
    TTileRow::Slot slot;
    slot.pos = placeNext().value_or(QPointF());
    // Where the tile jumps from and to depends on the layout cursor as the
    // tile is placed; the animation is made when the tile is first shown.
    slot.jump = pw::layout::jumpFor(layoutParams(), QPointF(Gx, Gy));
    LaunchBtn.append(slot);
    LaunchPath[std::size_t(MenuIndex)]->append(line);
}

// A tile keeps only what is its own: the handlers are the dock's, shared; no
// connection is made per tile; its effect, animations and picture are made
// and its tooltip set once the tile is first on screen (realizeTile).
TImage* TForm1::makeTile(qsizetype i, const TTileRow::Slot& slot)
{
    const TStringList& lines = *LaunchPath[std::size_t(MenuIndex)];
    const TRec entry = i < lines.size() ? pw::entryFromLine(lines.at(i)).value_or(TRec{}) : TRec{};
    auto* tile = new TImage(bw);
    scene_->addItem(tile);
    tile->setSceneOrder(nextSceneOrder_++);
    tile->setHandlers(&tileHandlers_);
    if (isShowHint) {
        tile->setHint(pw::tileHint(entry));
        tile->setShowHint(true);
    }
    tile->setDisableInterpolation(isDisInterpolation);
    tile->setIconSource(entry.fname);
    const pw::layout::Turn turn = pw::layout::turnFor(layoutParams());
    if (turn.rest != 0)
        tile->setRotation(turn.rest);
    tile->setPos(slot.pos);
    tile->setJump(slot.jump);
    return tile;
}

void TForm1::realizeTile(TImage* tile)
{
    if (tile->isRealized())
        return;
    // The tile's children, in their order: the effect, the swing, the jump.
    if (isRefr) {
        auto* effect = new TReflectionEffect(tile);
        effect->setOpacity(RefOpa);
        effect->setLength(RefLength);
        effect->setOffset(RefOff);
    } else {
        makeShadowEffect(tile);
    }

    const pw::layout::Turn turn = pw::layout::turnFor(layoutParams());
    auto* swing = new TileAnimation(tile, TileAnimation::Property::Rotation);
    swing->setDuration(100);
    swing->setKeyValues({{0.0, double(turn.swingStart)}, {1.0, double(turn.swingStop)}});
    // The swing runs each time the pointer enters the tile.
    tile->setHoverAnimation(swing);

    if (const std::optional<pw::layout::Jump> jump = tile->jump()) {
        auto* anim = new TileAnimation(
            tile, jump->alongX ? TileAnimation::Property::X : TileAnimation::Property::Y, true);
        anim->setDuration(400); // 0.2 s out, 0.2 s back
        anim->setKeyValues(
            {{0.0, double(jump->start)}, {0.5, double(jump->stop)}, {1.0, double(jump->start)}});
    } else {
        new TileAnimation(tile, TileAnimation::Property::None);
    }

    SetIcon(tile->iconSource(), tile);
    tile->realize();
}

int TForm1::iconPixels() const
{
    // A tile's picture is made at the size it covers on the screen, so that
    // it is drawn one to one however dense the monitor's pixels are.
    return std::max(1, int(std::ceil(bw * devicePixelRatioF() - 1e-3)));
}

void TForm1::remakePictures()
{
    const int pixels = iconPixels();
    if (pixels == picturePixels_)
        return;
    picturePixels_ = pixels;
    loadCache_.icons.clear();
    loadCache_.turned.clear();
    for (TImage* tile : LaunchBtn.madeTiles()) {
        if (tile->isRealized())
            SetIcon(tile->iconSource(), tile);
    }
}

void TForm1::SetIcon(const QString& fileName, TImage* tile)
{
    picturePixels_ = iconPixels();
    if (const auto it = loadCache_.icons.constFind(fileName); it != loadCache_.icons.cend()) {
        showIcon(*it, tile);
        return;
    }
    const QImage icon = pw::platform::IconCache::instance().fileIcon(fileName, iconPixels());
    if (icon.isNull()) {
        SetShellIcon(fileName, tile);
        return;
    }
    if (loadCache_.icons.size() >= LoadCache::kMaxFiles)
        loadCache_.icons.clear();
    loadCache_.icons.insert(fileName, icon);
    showIcon(icon, tile);
}

void TForm1::SetShellIcon(const QString& fileName, TImage* tile)
{
    const QImage icon = pw::platform::IconCache::instance().typeIcon(fileName, iconPixels());
    if (loadCache_.icons.size() >= LoadCache::kMaxFiles)
        loadCache_.icons.clear();
    loadCache_.icons.insert(fileName, icon);
    showIcon(icon, tile);
}

// The tile's frame is turned so that its lower side faces the dock's edge,
// and the picture by the opposite angle, so the icon is seen upright. Tiles of
// the same picture share one turned copy.
void TForm1::showIcon(const QImage& icon, TImage* tile)
{
    const float rest = pw::layout::turnFor(layoutParams()).rest;
    if (rest == 0) {
        // Not turned: the tile keeps no transform.
        tile->setBitmap(icon);
        return;
    }
    QImage turned = loadCache_.turned.value(icon.cacheKey());
    if (turned.isNull()) {
        turned = icon.transformed(QTransform().rotate(-rest));
        if (!icon.isNull()) {
            if (loadCache_.turned.size() >= LoadCache::kMaxFiles)
                loadCache_.turned.clear();
            loadCache_.turned.insert(icon.cacheKey(), turned);
        }
    }
    tile->setBitmap(turned);
    tile->setRotation(rest);
}

void TForm1::BtnMouseEnter(TImage* sender)
{
    mouseobj = sender;
    if (isRefr) {
        if (auto* effect = qobject_cast<TReflectionEffect*>(sender->child(0)))
            effect->setOpacity(1);
    }
}

void TForm1::BtnMouseLeave(TImage* sender)
{
    mouseobj = sender;
    if (isRefr) {
        if (auto* effect = qobject_cast<TReflectionEffect*>(sender->child(0)))
            effect->setOpacity(RefOpa);
    }
}

// ---- the pointer over the row ------------------------------------------------------------

TImage* TForm1::tileAt(QPoint pos) const
{
    if (LaunchBtn.isEmpty())
        return nullptr;
    // The pixel under the pointer, in the scene's coordinates: a tile is hit
    // when its square overlaps any of it, as in the scene's own hit test.
    const QRectF pixel(ui->view->mapToScene(pos), QSizeF(1, 1));
    // Only the tiles placed about the pointer along the row can be hit: a
    // turning tile reaches past its slot by a fifth of its side at most.
    const double reach = bw * 0.25 + 1;
    const double along = isVertical ? pixel.top() : pixel.left();
    const pw::layout::IndexRange near = pw::layout::tilesInSpan(
        layoutParams(), along - reach, 1 + 2 * reach, int(LaunchBtn.size()));
    QPainterPath pixelPath;
    TImage* found = nullptr;
    int hits = 0;
    for (int i = near.first; i < near.last; ++i) {
        TImage* tile = LaunchBtn.madeAt(i);
        if (!tile || !tile->isVisible() || !tile->sceneBoundingRect().intersects(pixel))
            continue;
        // A tile at rest is its bounding square; a turning one is tested
        // against its turned outline.
        if (tile->rotation() != 0 && std::fmod(tile->rotation(), 90) != 0) {
            if (pixelPath.isEmpty())
                pixelPath.addRect(pixel);
            if (!tile->collidesWithPath(tile->mapFromScene(pixelPath)))
                continue;
        }
        found = tile;
        ++hits;
    }
    if (hits <= 1)
        return found;
    // Neighbours turning across each other: the one drawn on top.
    for (QGraphicsItem* item : scene_->items(pixel, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (auto* tile = dynamic_cast<TImage*>(item); tile && LaunchBtn.contains(tile))
            return tile;
    }
    return found;
}

bool TForm1::pointerMoved(const QMouseEvent* e)
{
    // With a button held the move belongs to what took the press (a tile, or
    // the panel dragging the window).
    if (e->buttons() != Qt::NoButton || scene_->mouseGrabberItem())
        return false;
    pointerOn(tileAt(e->position().toPoint()));
    return true;
}

void TForm1::pointerOn(TImage* tile)
{
    if (tile == pointerTile_)
        return;
    // A tile taken off the window keeps no handlers; it is told nothing.
    if (TImage* was = pointerTile_.data(); was && was->scene())
        was->pointerLeft();
    pointerTile_ = tile;
    if (tile)
        tile->pointerEntered();
}

// The graphics view repaints what each frame of a swing changed, yet now and
// then it leaves a sliver of a turned tile's mirror behind. Once the tile is
// at rest, the square the tile and its mirror can sweep is drawn afresh,
// which clears any such sliver; the repaint joins the next frame. Where the
// dock decides what is repainted, each tile is drawn again where it was and
// where it is, and needs none.
void TForm1::swingFinished(TImage* tile)
{
    if (dockRepaints_)
        return;
    const qreal half = bw / 2.0;
    const qreal extra = isRefr ? bw * qreal(RefLength) + std::abs(RefOff) : 8;
    const qreal reach = std::hypot(half, half + extra) + 2;
    const QPointF centre = tile->mapToScene(QPointF(half, half));
    scene_->update(QRectF(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
}

void TForm1::JumpFinish()
{
    // Repaints the whole dock once the tile is back in place.
    const int w = Width();
    {
        PassGuard pass(*this);
        SetWidth(w + 1);
        SetWidth(w);
    }
    ui->view->viewport()->update();
}
