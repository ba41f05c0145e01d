#!/usr/bin/env python3
"""Writes Quiver's static game data.

    python3 tools/gen_tables.py            # rewrites data/tables/*.csv and data/sprites/manifest.csv
    python3 tools/gen_tables.py --check    # fails when the committed files differ from what it would write

One CSV per table asset (Xls_Stage.csv ...): UTF-8 without BOM, RFC 4180 (CRLF line ends, fields
quoted only when they must be), first row = the column names in the order the game's loader expects.
The sprite manifest lists, per packaged sprite folder, every sprite name the records compute, so the
art generator can draw them.

Standard library only and fully deterministic: no clocks, no random module (a small integer hash
picks the "random looking" enemy kinds). Every number that balancing will touch sits in the BALANCE
section near the top; the rest only lays those numbers out into rows.
"""

import argparse
import csv
import io
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES_DIR = os.path.join(ROOT, "data", "tables")
MANIFEST_PATH = os.path.join(ROOT, "data", "sprites", "manifest.csv")

# Element numbers of the game.
FIRE, WOOD, EARTH, THUNDER, ICE, WIND, NONE = range(7)
ITEM_STAGE_ELEMENT = 10  # shown by the stage panel as "???" with the boss-stage prizes

# Reward ids (RewardType).
NORMAL_BOW, RARE_BOW, UNIQUE_BOW, EPIC_BOW, LEGEND_BOW = 1, 2, 3, 4, 5
COIN, SOUL, DIA, COMBI_STONE = 11, 12, 13, 14
WRAITH_BOX, GOLD_BOX, UNIQUE_BOX, EPIC_BOX, LEGEND_BOX = 21, 22, 25, 26, 27
ARROW_REWARD_BASE = 100  # Arrow_n is 100 + n

# Price types (purchasing_type).
USE_GOLD, USE_DIA, USE_ADS, USE_SOUL = 0, 1, 3, 4

# Stage modes.
MODE_NORMAL, MODE_TIME, MODE_TARGET = 0, 1, 2

STAGE_COUNT = 150
ARROW_LEVELS = 24
GRADES = 6  # Normal .. Mythic; bows come six per grade, one per element

# =====================================================================================
# BALANCE
# =====================================================================================
# The player's damage per arrow is  arrow attack + archer attack + bow damage x min(cards, 20),
# raised by owned costumes (percent), the advert buff, element hits (x2) and headshots (x3).
# A new game starts with level-1 arrows (8), archer attack 10 and five cards of bow 1 (2 each),
# i.e. about 28 per arrow. Stage 1 enemies have 40 HP (two body hits), its wave bases 120 HP
# (every arrow hits a base for three times its damage): winnable with the starting gear. The
# enemy strength S(stage) below grows about 3,900-fold up to stage 150, far beyond the starting
# damage, so later stages need merged arrows, crafted bows and upgrades. Its slope, the waves'
# factors and the upgrade rows are set so that a new player who spends the gold of each battle on
# Attack and HP (and wears the bow that suits the stage's element) wins every stage up to 30 within
# three tries, while one who never upgrades is stopped somewhere up to 14 (bench_stage_tries).


def _early_strength(stage):
    return 40.0 * (1.0 + 0.25 * (stage - 1)) * 1.04 ** (stage - 1)


STRENGTH_KNEE, STRENGTH_KNEE_END = 14, 30  # the stretch of the gentle climb
STRENGTH_KNEE_GROWTH = 1.005


def stage_strength(stage):
    """Reference HP of a stage's wave-1 enemy (before the kind's HP percentage). From stage 15 the
    enemies walk at their full speed and the wave bases add their warned drops (each as strong as
    a wave enemy's HP), so from there to stage 30 the strength climbs by only 0.5 % a stage, and
    beyond it follows the early curve's growth again."""
    if stage <= STRENGTH_KNEE:
        return _early_strength(stage)
    knee = _early_strength(STRENGTH_KNEE)
    if stage <= STRENGTH_KNEE_END:
        return knee * STRENGTH_KNEE_GROWTH ** (stage - STRENGTH_KNEE)
    end = knee * STRENGTH_KNEE_GROWTH ** (STRENGTH_KNEE_END - STRENGTH_KNEE)
    return end * _early_strength(stage) / _early_strength(STRENGTH_KNEE_END)


# Per wave: HP and attack factors on the stage strength. Wave 5 holds the stage boss of every
# seventh stage, which multiplies its kind's percentages by 25: 0.3 x 25 = seven and a half waves'
# enemies, and a blow of 0.1 x 25 = 2.5 waves' blows: stage 7's boss needs seven blows to fell an
# archer of HP level 6 (at 0.25 it needed two or three, a few seconds after it reached him).
WAVE_HP = {1: 1.0, 2: 1.1, 3: 1.2, 4: 1.3, 5: 0.3}
# Every new player wears the lobby tutorial's flame bow, whose arrows deal Wind enemies (Wind beats
# Fire) only the weak-element share of their damage: 0.4 up to stage 20, 0.3 beyond. From stage 15
# on, where the wave bases add their warned drops, a Wind wave is weaker (HP, blows, and the base's
# shots with them) so that it stays within reach of that bow until a better element is owned:
# x0.55 while the share is 0.4, and in proportion to the share beyond.
WIND_WAVE_FACTOR = 0.55


# From stage 15 the waves after a stage's first are lighter by this much: the first wave of a stage
# never falls below the stage before's, and from there the bases' drops make every wave longer.
KNEE_LATER_WAVES = 0.8
# From stage 15 a boss stage's four waves before its boss are lighter by this much: the battle is
# longer than a stage of three waves, under the bases' drops all along.
BOSS_STAGE_WAVE_FACTOR = 0.65


def weak_share(stage):
    return 0.4 if stage <= 20 else 0.3
WAVE_ATK = {1: 1.0, 2: 1.05, 3: 1.1, 4: 1.15, 5: 0.1}
ENEMY_ATK_SHARE = 0.12  # one blow of an enemy = 12 % of its HP value
WAVE_COINS = {1: 1.0, 2: 1.1, 3: 1.2, 4: 1.3, 5: 1.0}  # the stage boss pays x10 in code


def enemy_coins(stage, wave):
    return max(1, round(3 * 1.045 ** (stage - 1) * WAVE_COINS[wave]))


def arrow_attack(level):
    return round(8 * 1.42 ** (level - 1))


# By grade, Normal .. Mythic. A Rare card is worth the five Normal cards a new game starts with:
# the lobby tutorial crafts one Rare bow (bow 7) from three of them and equips it, and that bow must
# hit at least as hard as the five cards it replaces.
BOW_DAMAGE_PER_CARD = [2, 10, 40, 180, 800, 3000]
BOW_CRAFT_STONES = [0, 1, 3, 10, 30, 100]  # combination stones per craft
BOW_SUCCESS_PERCENT = [100, 90, 80, 70, 60, 50]  # kept in the save record, read by nothing
START_BOW_CARDS = 5  # cards of bow 1 (equipped) in a new game; the tutorial crafts bow 7 from 3

PET_DAMAGE_PER_CARD = [4, 12, 40, 120, 400, 1200]

# Upgrade level rows: (first level, last level, value(level), price(level)). The last level's
# price is written as 0, which marks the top.
def _geo(base, growth):
    return lambda level: base * growth ** (level - 1)


def _lin(start, step, first=1):
    return lambda level: start + step * (level - first)


def _whole_rising(curve, first=1):
    """The curve rounded to whole numbers, each level at least one above the one before: the
    panel shows these stats as whole numbers, so a level bought must add at least 1. Where the
    rounded curve already rises it is kept as it is. The tables ask for the levels in order, so the
    level below is always known."""
    cache = {}

    def value(level):
        if level not in cache:
            v = round(curve(level))
            cache[level] = v if level <= first else max(v, value(level - 1) + 1)
        return cache[level]

    return value


FIGHT_ROWS = {  # archer panel; slots 6 to 12 have no effect and get one top row
    1: (1, 200, _whole_rising(_geo(10, 1.09)), lambda l: round(_geo(40, 1.045)(l))),           # Atk
    2: (1, 200, _whole_rising(_geo(300, 1.12)), lambda l: round(_geo(40, 1.045)(l))),          # PlayerHp
    3: (1, 100, _lin(5.0, 0.25), lambda l: round(_geo(100, 1.07)(l))),                      # CriticalPercent
    4: (1, 100, _lin(50.0, 5.0), lambda l: round(_geo(100, 1.07)(l))),                      # CriticalDmg
    5: (0, 20, lambda l: 5.0 * l, lambda l: 10 + 10 * l),                                   # reload, diamonds
}
ALLY_ROWS = {  # ally panel; slots 5 to 12 get one top row
    1: (1, 200, _whole_rising(_geo(6, 1.045)), lambda l: round(_geo(30, 1.06)(l))),            # Ally_Atk
    2: (1, 200, _whole_rising(_geo(120, 1.05)), lambda l: round(_geo(30, 1.06)(l))),           # Ally_Hp
    3: (1, 100, _lin(3.0, 0.25), lambda l: round(_geo(80, 1.07)(l))),                       # Ally_CriticalPercent
    4: (1, 100, _lin(50.0, 5.0), lambda l: round(_geo(80, 1.07)(l))),                       # Ally_CriticalDmg
}
ITEM_ROWS = {  # item panel; slots 12 to 20 get one top row
    1: (0, 15, lambda l: 15 + l, lambda l: round(300 * 1.4 ** l)),          # board capacity 15 .. 30, gold
    2: (0, 20, lambda l: 5.0 * l, lambda l: 5 + 5 * l),                      # lobby archer reload %, diamonds
    3: (0, 20, lambda l: 5.0 * l, lambda l: 1 + l),                          # spin speed %, soul stones
    4: (0, 15, lambda l: 4.0 * l, lambda l: 1 + l),                          # wisp size %, soul stones
    5: (0, 20, lambda l: 5.0 * l, lambda l: 5 + 5 * l),                      # ghost spawn speed %, diamonds
    6: (1, 21, _lin(20.0, 1.0), lambda l: 1 + l),                            # level-2 ghost chance %, soul
    7: (1, 25, _lin(8.0, 0.5), lambda l: 1 + l),                             # level-3 ghost chance %
    8: (1, 33, _lin(2.0, 0.25), lambda l: 2 + l),                            # level-4 ghost chance %
    9: (1, 26, _lin(0.5, 0.1), lambda l: 3 + l),                             # level-5 ghost chance %
    10: (0, 16, lambda l: 5.0 - 0.25 * l, lambda l: 10 + 5 * l),             # auto-merge seconds, diamonds
    11: (0, 10, lambda l: 3.0 - 0.2 * l, lambda l: 10 + 5 * l),              # auto-shot seconds, diamonds
}
# Starting levels of the catalogues written in code (the game's DataBaseManager builds them).
FIGHT_START = {s: (0 if s == 5 else 1) for s in range(1, 13)}
ALLY_START = {s: 1 for s in range(1, 13)}
ITEM_START = {s: (1 if 6 <= s <= 9 else 0) for s in range(1, 21)}

# Boss mode: one row per boss number 0..6 (the boss sets of the battle). Each boss is tuned
# against the strength of a reference stage; sets of two or three share the HP budget and the
# attack budget (each rabbit of the trio lobs its own bolts), and bosses whose patterns strike
# several times per attack (the sorcerer's and the ent's drops and volleys) take a smaller share.
# The list opens one boss after another as each falls, so the first five climb gently from the
# strength of the first stages: a player who upgrades beats each within a few visits of the
# lobby (bench_stage_tries).
BOSSES = [
    # stage, bosses in the set, walk, scale, attack distance, attack share
    (12, 1, 1.8, 1.5, 3.5, 1.0),
    (12, 2, 1.6, 1.5, 3.5, 1.0),
    (10, 3, 2.0, 1.2, 25.0, 1.0),   # the rabbits lob from range
    (13, 1, 1.5, 1.6, 3.5, 1.0),
    (14, 1, 0.0, 1.6, 30.0, 0.5),   # the orc sorcerer never moves
    (120, 1, 0.0, 1.8, 30.0, 1.0),  # neither does the ent
    (145, 1, 2.2, 1.5, 3.5, 1.0),
]
BOSS_HP_WAVES = 12.0   # one boss set = twelve wave-1 enemies of its stage
BOSS_ATK_BLOWS = 4.0   # one blow = four enemy blows of its stage

# =====================================================================================
# TEXTS
# =====================================================================================
# (id, English, Korean). Ids named by the game's code first, then the ids the tables carry.
TEXTS = [
    # words cached by the lobby and labels
    (10037, "Attack", "공격력"),
    (10043, "Gold", "골드"),
    (10044, "Diamond", "다이아"),
    (10045, "Soul Stone", "영혼석"),
    (10046, "Combination Stone", "조합석"),
    (10050, "Watch an ad", "광고 보기"),
    (10051, "Watch an ad to power up your arrows for 3 minutes.\nAttack <color=#FF5A5A>",
     "광고를 보면 3분 동안 화살이 강해집니다.\n공격력 <color=#FF5A5A>"),
    (10060, "Enemy Element", "적 속성"),
    (10061, "Fire", "불"),
    (10062, "Wood", "나무"),
    (10063, "Earth", "대지"),
    (10064, "Thunder", "번개"),
    (10065, "Ice", "얼음"),
    (10066, "Wind", "바람"),
    # player information panel
    (10071, "First Play", "첫 접속일"),
    (10072, "Play Time", "플레이 시간"),
    (10073, "Days Played", "플레이 일수"),
    (10074, "Best Arrow", "최고 화살"),
    (10075, "Last Stage", "최고 스테이지"),
    (10076, "Arrow Merges", "화살 합성"),
    (10077, "Bow Crafts", "활 조합"),
    (10078, "Monsters Defeated", "처치한 몬스터"),
    (10079, "Killshots", "킬샷"),
    (10080, "Attack", "공격력"),
    (10081, "HP", "체력"),
    (10082, "Critical Chance", "치명타 확률"),
    (10083, "Critical Damage", "치명타 피해"),
    (10084, "Arrow Capacity", "화살 보유량"),
    # grades
    (10090, "Normal", "일반"),
    (10091, "Rare", "희귀"),
    (10092, "Unique", "유니크"),
    (10093, "Epic", "영웅"),
    (10094, "Legend", "전설"),
    (10095, "Mythic", "신화"),
    (10096, "GOD", "신"),
    # notices
    (10108, "Not enough materials.", "재료가 부족합니다."),
    (10109, "You don't have this bow yet.", "아직 보유하지 않은 활입니다."),
    (10110, "You need at least 8 cards to sell.", "판매하려면 카드가 8장 이상 필요합니다."),
    (10111, "You can't sell the equipped bow.", "장착 중인 활은 판매할 수 없습니다."),
    (10112, "Another booster is already in use.", "이미 다른 부스터를 사용 중입니다."),
    (10113, "Not enough combination stones.", "조합석이 부족합니다."),
    (10115, "Would you like to buy this?", "구매하시겠습니까?"),
    (10116, "Not enough diamonds.", "다이아가 부족합니다."),
    (10120, "Not enough soul stones.", "영혼석이 부족합니다."),
    (10121, "Not enough gold.", "골드가 부족합니다."),
    (10123, "Coupon accepted!", "쿠폰이 적용되었습니다!"),
    (10124, "This coupon has already been used.", "이미 사용한 쿠폰입니다."),
    (10125, "That coupon code is not valid.", "올바르지 않은 쿠폰 번호입니다."),
    (10128, "Success", "성공"),
    (10129, "Failed", "실패"),
    (10130, "This level is locked and will not be merged.", "잠긴 레벨의 화살은 합성되지 않습니다."),
    (10131, "This level can be merged.", "이 레벨의 화살은 합성할 수 있습니다."),
    (10134, "Invincible", "무적"),
    (10137, "Owned", "보유 중"),
    (10141, "Boost", "확률 증가"),
    (10144, "Power", "파워"),
    (10146, "Receive", "받기"),
    (10154, "All missions complete", "모든 미션 완료"),
    (10155, "Battle Start!", "전투 시작!"),
    (10156, "Time Attack!", "타임 어택!"),
    (10157, "Hit the Targets!", "과녁을 맞혀라!"),
    (10165, "Wraith Box", "망령 상자"),
    (10166, "Royal Box", "왕실 상자"),
    (10167, "Arrow", "화살"),
    (10168, "Bow", "활"),
    # missions and units
    (10180, "Arrow", "화살 달성"),
    (10181, "Clear Stage", "스테이지 클리어"),
    (10182, "Merge Arrows", "화살 합성"),
    (10183, "Shoot Ghosts", "유령 사냥"),
    (10184, "Defeat", "몬스터 처치"),
    (10185, "Craft Bows", "활 조합"),
    (10191, "times", "회"),
    (10192, " arrows", "개"),
    (10193, "s", "초"),
    (10194, "monsters", "마리"),
    (10195, "Ready", "도전 가능"),
    # special powers: the range notice is put together from these pieces and the bounds
    (10201, "Special power ranges\n", "특수 능력 범위\n"),
    (10202, "Explosion: ", "폭발: "),
    (10203, "% ~ ", "% ~ "),
    (10204, "% splash damage\n", "% 범위 피해\n"),
    (10205, "Knockback: ", "넉백: "),
    (10206, "m ~ ", "m ~ "),
    (10207, "m\n", "m\n"),
    (10208, "Freeze: ", "빙결: "),
    (10209, "s ~ ", "초 ~ "),
    (10210, "s\n", "초\n"),
    (10211, "Penetrate: ", "관통: "),
    (10212, " ~ ", " ~ "),
    (10213, " enemies\n", "명\n"),
    (10214, "\n", "\n"),
    (10215, "Activation chance: ", "발동 확률: "),
    (10217, "%", "%"),
    # the grade notice: each piece closes the colour the game puts before it
    (10218, "Grades: <color=#", "등급: <color=#"),
    (10219, ">Normal</color> <color=#", ">일반</color> <color=#"),
    (10220, ">Rare</color> <color=#", ">희귀</color> <color=#"),
    (10221, ">Unique</color> <color=#", ">유니크</color> <color=#"),
    (10222, ">Epic</color> <color=#", ">영웅</color> <color=#"),
    (10223, ">Legend</color> <color=#", ">전설</color> <color=#"),
    (10224, ">Mythic</color>", ">신화</color>"),
    (10231, "Re-roll this arrow's special power at random for 20 diamonds?",
     "20 다이아로 이 화살의 특수 능력을 무작위로 바꾸시겠습니까?"),
    (10232, "Royal re-roll for 50 diamonds? You may keep the old power or take the new one.",
     "50 다이아로 로열 변경을 하시겠습니까? 기존 능력과 새 능력 중 하나를 고를 수 있습니다."),
    (10233, "Chance", "발동 확률"),
    (10241, "Explosion", "폭발"),
    (10242, "Knockback", "넉백"),
    (10243, "Freeze", "빙결"),
    (10244, "Penetrate", "관통"),
    (10251, "Change the special power to Explosion for 50 diamonds?", "50 다이아로 특수 능력을 폭발로 바꾸시겠습니까?"),
    (10252, "Change the special power to Knockback for 50 diamonds?", "50 다이아로 특수 능력을 넉백으로 바꾸시겠습니까?"),
    (10253, "Change the special power to Freeze for 50 diamonds?", "50 다이아로 특수 능력을 빙결로 바꾸시겠습니까?"),
    (10254, "Change the special power to Penetrate for 50 diamonds?", "50 다이아로 특수 능력을 관통으로 바꾸시겠습니까?"),
    (10261, "No special power", "특수 능력 없음"),
    (10262, "Explosion ", "폭발 "),
    (10263, "%</color>", "%</color>"),
    (10264, "Knockback ", "넉백 "),
    (10265, "m</color>", "m</color>"),
    (10266, "Freeze ", "빙결 "),
    (10267, "s</color>", "초</color>"),
    (10268, "Penetrate ", "관통 "),
    (10269, " enemies</color>", "명</color>"),
    (10275, "Special Power", "특수 능력"),
    (10277, " enemies", "명"),
    (10280, "Power ", "능력 "),
    (10281, "Chance ", "확률 "),
    # lobby tutorial
    (12000, "Welcome to the lobby, archer!", "로비에 오신 것을 환영합니다, 궁수님!"),
    (12001, "Ghosts drift over the lobby. Every ghost you hit becomes an arrow.",
     "로비에는 유령이 떠다닙니다. 맞힌 유령은 화살이 됩니다."),
    (12002, "The arrow by the archer keeps turning. Wait until it points at a ghost, then press SHOOT to fire a wisp.",
     "궁수 옆의 화살표는 계속 돌아갑니다. 화살표가 유령을 가리킬 때까지 기다렸다가 발사를 눌러 위습 화살을 쏘세요."),
    (12003, "Shoot three ghosts! Wait until the arrow points at one, then press SHOOT.",
     "유령을 세 마리 맞혀 보세요! 화살표가 유령을 가리킬 때까지 기다렸다가 발사를 누르세요."),
    (12004, "Well done! The arrows you made are waiting on your arrow board.",
     "잘했어요! 만든 화살은 화살 보드에 놓여 있습니다."),
    (12005, "A wisp that passes through several ghosts makes a stronger arrow.",
     "위습 화살이 유령 여러 마리를 꿰뚫으면 더 강한 화살이 만들어집니다."),
    (12006, "Open the arrow board.", "화살 보드를 열어 보세요."),
    (12007, "Drag an arrow onto another of the same level to merge them. Merge three times!",
     "같은 레벨의 화살을 끌어다 겹치면 합성됩니다. 세 번 합성해 보세요!"),
    (12008, "Now drag arrows into all five equip slots.", "이제 화살을 다섯 개의 장착 슬롯에 모두 넣어 보세요."),
    (12009, "In battle your bow fires the equipped arrows in slot order.",
     "전투에서는 장착한 화살이 슬롯 순서대로 발사됩니다."),
    (12010, "Every stage has an enemy element.", "스테이지마다 적의 속성이 정해져 있습니다."),
    (12011, "Fire beats Wood, Wood beats Earth and Earth beats Thunder.",
     "불은 나무를, 나무는 대지를, 대지는 번개를 이깁니다."),
    (12012, "Thunder beats Ice, Ice beats Wind and Wind beats Fire.",
     "번개는 얼음을, 얼음은 바람을, 바람은 불을 이깁니다."),
    (12013, "A strong element deals double damage. A weak one deals far less.",
     "상성이 좋으면 피해가 두 배가 되고, 나쁘면 크게 줄어듭니다."),
    (12014, "Press Start to begin the battle!", "시작 버튼을 눌러 전투를 시작하세요!"),
    (12015, "Welcome back! Here is a combination stone for your first victory.",
     "돌아오신 걸 환영해요! 첫 승리 기념으로 조합석을 드립니다."),
    (12016, "Combination stones let you craft stronger bows.", "조합석으로 더 강한 활을 만들 수 있습니다."),
    (12017, "Each recipe needs cards of other bows.", "조합법마다 다른 활의 카드가 필요합니다."),
    (12018, "Let's craft a new bow. Open the bow window.", "새 활을 만들어 봅시다. 활 창을 열어 보세요."),
    (12019, "A craft costs the combination stones shown here.", "조합할 때마다 여기에 표시된 조합석이 듭니다."),
    (12021, "Press Craft!", "조합 버튼을 누르세요!"),
    (12022, "A new bow! Now equip it.", "새 활이 완성됐어요! 이제 장착해 보세요."),
    (12023, "Your new bow is equipped. Each card of a bow adds to its damage, up to 20 cards.",
     "새 활을 장착했습니다. 카드가 늘어날수록 활의 피해가 커집니다. (최대 20장)"),
    (12024, "More bow cards come from the boxes in the shop.", "활 카드는 상점의 상자에서 더 얻을 수 있습니다."),
    (12025, "Now let's look around the rest of the lobby.", "이제 로비의 다른 곳도 둘러봅시다."),
    (12026, "Upgrade your archer, your allies and your arrow board in the upgrade panel.",
     "강화 창에서 궁수, 아군, 화살 보드를 강화할 수 있습니다."),
    (12027, "Every skin you own in the Skins tab raises your attack, worn or not.",
     "스킨 탭에서 보유한 스킨은 입지 않아도 공격력을 올려 줍니다."),
    (12028, "Missions reward you with diamonds and soul stones.", "미션을 달성하면 다이아와 영혼석을 받습니다."),
    (12029, "All the lobby buttons are open now!", "이제 로비의 모든 버튼이 열렸습니다!"),
    (12030, "Grow stronger and clear all 150 stages!", "더 강해져서 150개의 스테이지를 모두 클리어하세요!"),
    (12032, "Let's visit the shop.", "상점에 가 봅시다."),
    (12033, "Boxes are bought with soul stones or diamonds.", "상자는 영혼석이나 다이아로 살 수 있습니다."),
    (12034, "Better boxes hold rarer bows.", "좋은 상자일수록 희귀한 활이 나옵니다."),
    (12035, "Here is a soul stone. Buy your first box!", "영혼석을 하나 드립니다. 첫 상자를 사 보세요!"),
    (12036, "Your first bow cards!", "첫 활 카드를 얻었습니다!"),
    (12037, "More cards of the same bow make it stronger.", "같은 활의 카드가 많을수록 강해집니다."),
    (12038, "Spare cards of Normal bows can be sold for soul stones.", "남는 일반 활 카드는 영혼석으로 팔 수 있습니다."),
    (12039, "Collect cards and craft ever better bows.", "카드를 모아 더 좋은 활을 만들어 보세요."),
    (12040, "You have everything the recipe needs.", "조합에 필요한 재료가 모두 준비됐습니다."),
    # battle tutorial
    (12047, "Here come the monsters! First, let's learn to move.", "몬스터가 몰려옵니다! 먼저 움직이는 법을 배워 봅시다."),
    (12048, "Walk to the marker with the direction keys.", "방향 키를 눌러 표시된 곳까지 걸어가세요."),
    (12049, "A monster core! Destroy it and its monsters fall with it.",
     "몬스터 코어입니다! 코어를 부수면 주변 몬스터도 함께 쓰러집니다."),
    (12050, "Great shot!", "멋진 한 발이었어요!"),
    (12051, "You can also tap the screen to shoot quickly.", "화면을 톡 눌러 빠르게 쏠 수도 있습니다."),
    (12052, "Well done!", "잘했어요!"),
    (12053, "Now use your skill to sweep the monsters away.", "이번에는 스킬로 몬스터를 쓸어버리세요."),
    (12054, "The skill button charges up again over time.", "스킬 버튼은 시간이 지나면 다시 충전됩니다."),
    (12055, "Training complete! Off to the lobby...", "훈련 완료! 로비로 이동합니다..."),
    (12056, "Drag on the right side of the screen to aim, and let go to shoot.",
     "화면 오른쪽을 끌어서 조준하고, 손을 떼면 발사됩니다."),
    # pop-ups
    (12063, "Pets and arrow forging are now open!", "펫과 화살 강화가 열렸습니다!"),
    (12064, "Fill all five arrow slots first.", "화살 슬롯 다섯 개를 먼저 모두 채워 주세요."),
    (12065, "The arrow board is full. Raise its capacity in the upgrade panel.",
     "화살 보드가 가득 찼습니다. 강화 창에서 보유량을 늘려 보세요."),
    (12066, "The arrow board is full. Merge arrows to make room.", "화살 보드가 가득 찼습니다. 화살을 합성해 자리를 만드세요."),
    (12067, "You need at least five arrows to equip.", "장착하려면 화살이 다섯 개 이상 필요합니다."),
    (12068, "Tips are turned off.", "팁 표시를 껐습니다."),
    (12069, "Ads are removed. Here is your reward!", "광고가 제거된 상태입니다. 보상을 바로 드립니다!"),
    (12071, "Tutorial complete! Good luck, archer.", "튜토리얼 완료! 행운을 빌어요, 궁수님."),
    (12072, "Reach arrow level 10 to open this.", "화살 레벨 10을 달성하면 열립니다."),
    # lobby tips, five pairs of lines
    (12080, "Tip: headshots deal triple damage.", "팁: 머리를 맞히면 세 배의 피해를 줍니다."),
    (12081, "Hit the head first to build a killshot streak.", "먼저 머리를 맞혀 킬샷을 이어 가세요."),
    (12082, "Tip: five killshots in a row start Fever.", "팁: 킬샷을 다섯 번 연속하면 피버가 시작됩니다."),
    (12083, "While Fever lasts, your arrows never run out.", "피버가 이어지는 동안에는 화살이 떨어지지 않습니다."),
    (12084, "Tip: every seventh stage ends with a boss.", "팁: 일곱 번째 스테이지마다 보스가 나옵니다."),
    (12085, "A stage boss drops combination stones or a bow card.", "스테이지 보스를 잡으면 조합석이나 활 카드를 얻습니다."),
    (12086, "Tip: every skin you own in the Skins tab raises your attack.", "팁: 스킨 탭에서 보유한 스킨마다 공격력이 오릅니다."),
    (12087, "Skins you own but don't wear still raise your attack.", "입지 않은 스킨도 보유만 하면 공격력을 올려 줍니다."),
    (12088, "Tip: a beaten boss can be fought again after its cooldown.", "팁: 물리친 보스는 대기 시간이 지나면 다시 도전할 수 있습니다."),
    (12089, "Bosses reward you with diamonds.", "보스는 다이아를 보상으로 줍니다."),
    # story of the first launch (for the preload scene's narration)
    (12101, "Long ago, the spirits of the forest kept the monsters at bay.", "아주 먼 옛날, 숲의 정령들이 몬스터를 막아 주었습니다."),
    (12102, "But one night the spirits fell silent, and the monsters came.", "하지만 어느 날 밤 정령들이 잠들자 몬스터가 몰려왔습니다."),
    (12103, "Only one archer still stands at the edge of the woods.", "이제 숲의 끝자락에는 궁수 한 명만이 남아 있습니다."),
    (12104, "Take up your bow. The battle begins!", "활을 드세요. 전투가 시작됩니다!"),
    # upgrade slot names
    (15001, "Attack", "공격력"),
    (15002, "HP", "체력"),
    (15003, "Critical Chance", "치명타 확률"),
    (15004, "Critical Damage", "치명타 피해"),
    (15005, "Reload Speed", "장전 속도"),
    (15011, "Arrow Capacity", "화살 보유량"),
    (15012, "Wisp Reload", "위습 장전 속도"),
    (15013, "Spin Speed", "회전 속도"),
    (15014, "Wisp Size", "위습 크기"),
    (15015, "Ghost Spawn Speed", "유령 출현 속도"),
    (15016, "Lv.2 Ghost Chance", "2레벨 유령 확률"),
    (15017, "Lv.3 Ghost Chance", "3레벨 유령 확률"),
    (15018, "Lv.4 Ghost Chance", "4레벨 유령 확률"),
    (15019, "Lv.5 Ghost Chance", "5레벨 유령 확률"),
    (15020, "Auto Merge", "자동 합성"),
    (15026, "Aim: Push", "조준: 밀기"),
    (15027, "Aim: Pull", "조준: 당기기"),
    (15031, "Ally Attack", "아군 공격력"),
    (15032, "Ally HP", "아군 체력"),
    (15033, "Ally Critical Chance", "아군 치명타 확률"),
    (15034, "Ally Critical Damage", "아군 치명타 피해"),
    # advert labels and bow skill descriptions
    (20191, "Watch Ad", "광고 보기"),
    (20192, "Free Stones", "무료 조합석"),
    (20201, "Fire skill: hurls a huge fireball through the enemy lines.", "불 스킬: 거대한 불덩이를 날려 적진을 꿰뚫습니다."),
    (20202, "Wood skill: grows a healing circle beside the archer.", "나무 스킬: 궁수 옆에 치유의 원을 만듭니다."),
    (20203, "Earth skill: makes the archer invulnerable while the ground bursts around him.",
     "대지 스킬: 주변 땅이 폭발하는 동안 궁수가 무적이 됩니다."),
    (20204, "Thunder skill: fires a volley of six lightning arrows.", "번개 스킬: 번개 화살 여섯 발을 한꺼번에 쏩니다."),
    (20205, "Ice skill: raises an ice wall that slows every enemy.", "얼음 스킬: 모든 적을 느리게 하는 얼음벽을 세웁니다."),
    (20206, "Wind skill: a gust that holds, drags and hurts the enemies inside it.",
     "바람 스킬: 돌풍이 안에 든 적을 붙잡아 끌고 피해를 줍니다."),
    (20207, "The skill grows stronger with the bow's grade.", "활의 등급이 높을수록 스킬이 강해집니다."),
]

# =====================================================================================
# CONTENT
# =====================================================================================
ELEMENT_NOUNS = [("Flame", "화염"), ("Leaf", "잎새"), ("Stone", "바위"),
                 ("Thunder", "번개"), ("Frost", "서리"), ("Gale", "질풍")]
BOW_PREFIXES = [("Hunter's", "사냥꾼의"), ("Ranger's", "레인저의"), ("Knight's", "기사의"),
                ("Hero's", "영웅의"), ("Legendary", "전설의"), ("Mythic", "신화의")]

ARROWS = [  # English name, Korean name, English description, Korean description
    ("Wooden Arrow", "나무 화살", "A plain arrow of wood. Merge two to make a better one.", "평범한 나무 화살입니다. 두 개를 합성하면 더 좋은 화살이 됩니다."),
    ("Stone Arrow", "돌 화살", "Its stone head hits a little harder.", "돌 화살촉이 조금 더 세게 박힙니다."),
    ("Copper Arrow", "구리 화살", "A copper head that never rusts.", "녹슬지 않는 구리 화살촉입니다."),
    ("Iron Arrow", "철 화살", "The soldier's trusted iron arrow.", "병사들이 믿고 쓰는 철 화살입니다."),
    ("Steel Arrow", "강철 화살", "Forged steel that pierces light armour.", "가벼운 갑옷을 뚫는 강철 화살입니다."),
    ("Silver Arrow", "은 화살", "Silver that the undead fear.", "언데드가 두려워하는 은 화살입니다."),
    ("Golden Arrow", "황금 화살", "Heavy gold, heavy blows.", "묵직한 황금만큼 묵직한 한 방입니다."),
    ("Crystal Arrow", "수정 화살", "A crystal head that shatters on impact.", "부딪히는 순간 산산이 부서지는 수정 화살촉입니다."),
    ("Flame Arrow", "화염 화살", "It burns all the way to the target.", "과녁에 닿을 때까지 불타오릅니다."),
    ("Frost Arrow", "서리 화살", "Cold enough to numb a giant.", "거인도 얼어붙게 할 만큼 차갑습니다."),
    ("Storm Arrow", "폭풍 화살", "It rides the wind and never strays.", "바람을 타고 날아가 빗나가지 않습니다."),
    ("Venom Arrow", "맹독 화살", "Tipped with the venom of the deep swamp.", "깊은 늪의 맹독을 바른 화살입니다."),
    ("Shadow Arrow", "그림자 화살", "Nobody sees it coming.", "아무도 날아오는 것을 보지 못합니다."),
    ("Moonlight Arrow", "달빛 화살", "Shot under a full moon, it glows softly.", "보름달 아래에서 쏘면 은은하게 빛납니다."),
    ("Sunlight Arrow", "햇빛 화살", "A shaft of pure sunlight.", "순수한 햇빛으로 만든 화살입니다."),
    ("Starfall Arrow", "별똥별 화살", "It falls like a shooting star.", "별똥별처럼 떨어져 내립니다."),
    ("Dragonbone Arrow", "용뼈 화살", "Carved from the bones of an old dragon.", "늙은 용의 뼈를 깎아 만들었습니다."),
    ("Phoenix Arrow", "불사조 화살", "Fletched with a phoenix feather.", "불사조의 깃털을 달았습니다."),
    ("Spirit Arrow", "정령 화살", "The forest spirits guide its flight.", "숲의 정령이 화살의 길을 이끕니다."),
    ("Void Arrow", "공허 화살", "It tears a hole in the air behind it.", "날아간 자리에 허공의 틈이 생깁니다."),
    ("Celestial Arrow", "천상의 화살", "A gift from the sky itself.", "하늘이 내린 선물입니다."),
    ("Abyssal Arrow", "심연의 화살", "Drawn up from the bottom of the abyss.", "심연의 밑바닥에서 건져 올렸습니다."),
    ("Eternal Arrow", "영원의 화살", "It has never once missed.", "단 한 번도 빗나간 적이 없습니다."),
    ("Divine Arrow", "신성한 화살", "The arrow of the gods. There is nothing beyond it.", "신들의 화살입니다. 이보다 강한 화살은 없습니다."),
]

PETS = [  # English, Korean
    ("Ember Fox", "불씨 여우"), ("Leaf Owl", "잎새 부엉이"), ("Rock Turtle", "바위 거북"),
    ("Thunder Hawk", "번개 매"), ("Frost Wolf", "서리 늑대"), ("Gale Dragon", "질풍 드래곤"),
]

BOSS_NAMES = [
    ("Goblin Chief", "고블린 족장"), ("Twin Trolls", "쌍둥이 트롤"), ("Rabbit Trio", "토끼 삼형제"),
    ("Skeleton King", "해골 왕"), ("Orc Sorcerer", "오크 마법사"), ("Ancient Ent", "고대 엔트"),
    ("Harpy Queen", "하피 여왕"),
]

# Costume sets: skin number 10001 is the default look (rows 0 to 2 of the skin tables).
COSTUMES = [  # English set name, Korean set name
    ("Basic", "기본"), ("Ranger", "레인저"), ("Knight", "기사"), ("Samurai", "사무라이"),
    ("Wizard", "마법사"), ("Pirate", "해적"), ("Ninja", "닌자"), ("Angel", "천사"),
]
SKIN_PARTS = [("Hair", "Hood", "두건"), ("Face", "Mask", "가면"), ("Body", "Outfit", "옷")]

ENEMIES = [  # name, walk speed, scale, attack distance, attack %, HP %
    ("Slime", 1.8, 1.0, 2.5, 1.0, 1.0),
    ("Goblin", 2.2, 1.0, 2.5, 1.0, 0.9),
    ("Orc", 1.8, 1.1, 2.8, 1.2, 1.3),
    ("Wolf", 3.0, 1.0, 2.5, 0.9, 0.8),
    ("Goblin Archer", 1.8, 1.0, 25.0, 0.8, 0.8),
    ("Skeleton", 2.0, 1.0, 2.5, 1.0, 1.0),
    ("Ogre", 1.4, 1.3, 3.5, 1.6, 2.0),
    ("Zombie", 1.5, 1.0, 2.5, 1.1, 1.4),
    ("Spider", 2.6, 0.9, 2.5, 1.0, 0.9),
    ("Skeleton Archer", 1.8, 1.0, 25.0, 0.9, 0.8),
    ("Lizardman", 2.2, 1.05, 2.8, 1.1, 1.1),
    ("Troll", 1.6, 1.2, 3.0, 1.3, 1.6),
    ("Mummy", 1.6, 1.0, 2.5, 1.1, 1.5),
    ("Dark Knight", 1.9, 1.1, 3.0, 1.3, 1.4),
    ("Orc Shaman", 1.7, 1.0, 25.0, 1.0, 0.9),
    ("Golem", 1.3, 1.2, 3.0, 1.4, 2.2),
    ("Minotaur", 1.7, 1.35, 3.5, 1.7, 2.2),
    ("Imp", 2.8, 0.9, 2.5, 1.0, 0.8),
    ("Ghoul", 2.3, 1.0, 2.5, 1.2, 1.1),
    ("Dark Mage", 1.7, 1.0, 25.0, 1.1, 0.9),
    ("Werewolf", 2.9, 1.1, 2.8, 1.3, 1.2),
    ("Harpy", 2.4, 0.9, 25.0, 1.0, 0.9),   # kind 22 flies; it throws from the air
    ("Gargoyle", 2.0, 1.1, 2.8, 1.3, 1.5),
    ("Naga", 2.1, 1.1, 2.8, 1.3, 1.3),
    ("Lich", 1.6, 1.05, 25.0, 1.2, 1.0),
    ("Cyclops", 1.4, 1.4, 3.5, 1.8, 2.5),
    ("Dragon Knight", 1.8, 1.4, 3.5, 2.0, 2.4),
]
STAGE_BOSS_KINDS = [7, 3, 12, 17, 16, 26, 14, 27, 23]  # cycled over the 21 boss stages

# Text ids of the table rows.
ARROW_NAME_ID, ARROW_DES_ID = 11001, 11101
BOW_NAME_ID, PET_NAME_ID, SKIN_NAME_ID, BOSS_NAME_ID = 13001, 13101, 13201, 13301

# =====================================================================================
# Tables
# =====================================================================================


def mix(*values):
    """A small deterministic integer hash (the same on every machine and Python version)."""
    h = 2166136261
    for v in values:
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    return h ^ (h >> 15)


def is_boss_stage(stage):
    return stage % 7 == 0


def waves_of(stage):
    """Waves with spawn rows; boss stages end in the boss's own wave 5."""
    return [1, 2, 3, 4, 5] if is_boss_stage(stage) else [1, 2, 3]


def stage_element(stage):
    return ITEM_STAGE_ELEMENT if is_boss_stage(stage) else stage % 6


def stage_mode(stage):
    if is_boss_stage(stage) or stage < 5:
        return MODE_NORMAL
    if stage % 10 == 5:
        return MODE_TIME
    if stage % 10 == 8:
        return MODE_TARGET
    return MODE_NORMAL


def stage_reward(stage):
    """(RewardType, RewardCount): only kinds the stage-reward claim pays out."""
    if stage == STAGE_COUNT:
        return LEGEND_BOX, 1
    if is_boss_stage(stage):
        grade = NORMAL_BOW if stage <= 14 else RARE_BOW if stage <= 42 else UNIQUE_BOW if stage <= 84 \
            else EPIC_BOW if stage <= 126 else LEGEND_BOW
        return grade, 1 + stage // 50
    if stage % 7 == 3:
        return ARROW_REWARD_BASE + min(20, 1 + stage // 6), 2
    if stage % 7 == 5:
        if stage < 50:
            return WRAITH_BOX, 1 + stage // 25
        if stage < 100:
            return GOLD_BOX, 1 + (stage - 50) // 25
        return (UNIQUE_BOX, 1) if stage < 130 else (EPIC_BOX, 1)
    kind = [COIN, DIA, SOUL, COMBI_STONE][(stage - 1) % 4]
    if kind == COIN:
        return COIN, int(round(100 * 1.04 ** (stage - 1), -1))
    if kind == DIA:
        return DIA, 5 + stage // 10
    if kind == SOUL:
        return SOUL, 2 + stage // 10
    return COMBI_STONE, 1 + stage // 15


def enemy_pool(stage):
    """Enemy kinds that may walk in a stage: the roster opens up five stages at a time."""
    return list(range(1, min(len(ENEMIES), 2 + (stage - 1) // 5) + 1))


def spawn_rows(stage, wave):
    """(WaitTime, ElementType, EnemyType) rows of one wave, the first with wait 0."""
    if wave == 5:  # the stage boss: its kind and element, then one follower row
        k = stage // 7 - 1
        kind = STAGE_BOSS_KINDS[k % len(STAGE_BOSS_KINDS)]
        element = (stage // 7 + 2) % 6
        return [(0.0, element, kind), (2.0, element, kind)]
    count = min(4 + (stage - 1) // 20 + (wave - 1), 10)
    base_wait = max(1.5, 3.0 - 0.01 * (stage - 1))
    element = (stage // 7 + wave) % 6 if is_boss_stage(stage) else stage_element(stage)
    pool = enemy_pool(stage)
    rows = []
    for i in range(count):
        wait = 0.0 if i == 0 else base_wait + (0.5, 0.0, -0.25)[i % 3]
        kind = pool[mix(stage, wave, i) % len(pool)]
        rows.append((round(wait, 2), element, kind))
    return rows


TEXTS_DIR = os.path.join(ROOT, "tools", "texts")


def feature_texts():
    """Texts the game adds of its own, one file per feature in tools/texts/ (Index,English,Korean),
    each feature in an id range of its own (the file's first comment line names it)."""
    rows = []
    if not os.path.isdir(TEXTS_DIR):
        return rows
    for name in sorted(os.listdir(TEXTS_DIR)):
        if not name.endswith(".csv"):
            continue
        with open(os.path.join(TEXTS_DIR, name), encoding="utf-8", newline="") as f:
            lines = [l for l in f if not l.startswith("#")]
        reader = csv.reader(lines)
        header = next(reader, None)
        if header != ["Index", "English", "Korean"]:
            raise SystemExit(f"tools/texts/{name}: header must be Index,English,Korean")
        for row in reader:
            if not row:
                continue
            if len(row) != 3 or not row[0].isdigit() or not row[1] or not row[2]:
                raise SystemExit(f"tools/texts/{name}: bad row {row}")
            rows.append([int(row[0]), row[1], row[2]])
    return rows


def table_language():
    rows = [list(t) for t in TEXTS] + feature_texts()
    for i, (en, ko, den, dko) in enumerate(ARROWS):
        rows.append([ARROW_NAME_ID + i, en, ko])
        rows.append([ARROW_DES_ID + i, den, dko])
    for g in range(GRADES):
        for e in range(6):
            en = f"{BOW_PREFIXES[g][0]} {ELEMENT_NOUNS[e][0]} Bow"
            ko = f"{BOW_PREFIXES[g][1]} {ELEMENT_NOUNS[e][1]} 활"
            rows.append([BOW_NAME_ID + g * 6 + e, en, ko])
    for i, (en, ko) in enumerate(PETS):
        rows.append([PET_NAME_ID + i, en, ko])
    for i, (number, part) in enumerate(skin_rows()):
        rows.append([SKIN_NAME_ID + i, skin_name(number, part)[0], skin_name(number, part)[1]])
    for i, (en, ko) in enumerate(BOSS_NAMES):
        rows.append([BOSS_NAME_ID + i, en, ko])
    rows.sort(key=lambda r: r[0])
    return ["Index", "Korean", "English"], [[r[0], r[2], r[1]] for r in rows]


def arrow_power(level):
    """(specialPower, SpecialDegree, ActivePercent) a level starts with."""
    if level < 5:
        return 0, 0.0, 0.0
    n = level - 5
    power = n % 4 + 1
    degree = {1: 20.0 + 2 * n, 2: 1.0 + 0.1 * n, 3: 1.0 + 0.1 * n, 4: 1.0 + n // 8}[power]
    return power, round(degree, 1), 10.0 + n


def table_arrow():
    header = ["ArrowNumber", "ArrowName", "ArrowDescription", "translateName", "translateDes",
              "ArrowAtk", "specialPower", "SpecialDegree", "ActivePercent", "newArrow", "Locked"]
    rows = []
    for level in range(1, ARROW_LEVELS + 1):
        en, _, den, _ = ARROWS[level - 1]
        power, degree, chance = arrow_power(level)
        rows.append([level, en, den, ARROW_NAME_ID + level - 1, ARROW_DES_ID + level - 1,
                     arrow_attack(level), power, degree, chance, 0 if level == 1 else 1, 0])
    return header, rows


def table_bow():
    header = ["Index", "bowDmg", "bowName", "translate", "bowCardCount", "Equip", "Lock", "bowtype",
              "attribute", "SuccessPercnet", "CombinationStone"]
    rows = []
    for g in range(GRADES):
        for e in range(6):
            index = g * 6 + e + 1
            first = index == 1
            rows.append([index, BOW_DAMAGE_PER_CARD[g], f"{BOW_PREFIXES[g][0]} {ELEMENT_NOUNS[e][0]} Bow",
                         BOW_NAME_ID + index - 1, START_BOW_CARDS if first else 0, 1 if first else 0,
                         0 if first else 1, g, e, BOW_SUCCESS_PERCENT[g], BOW_CRAFT_STONES[g]])
    return header, rows


def recipe(index):
    """Materials of a bow: cards of lower-grade bows of its own and the neighbouring elements."""
    g, e = divmod(index - 1, 6)
    if g == 0:
        return []
    lower = lambda el: (g - 1) * 6 + el % 6 + 1
    if g == 1:  # a Rare bow needs three cards of the Normal bow of its element (bow 7: bow 1 x 3)
        return [(lower(e), 3)]
    if g == 2:
        return [(lower(e), 3), (lower(e + 1), 2)]
    if g == 3:
        return [(lower(e), 3), (lower(e + 1), 2), (lower(e - 1), 2)]
    return [(lower(e), 3), (lower(e + 1), 3), (lower(e - 1), 3)]


def table_bow_combination():
    header = ["Index"] + [f"bow{i}" for i in range(1, 7)] + [f"count{i}" for i in range(1, 7)]
    rows = []
    for index in range(1, GRADES * 6 + 1):
        mats = recipe(index) + [(0, 0)] * (6 - len(recipe(index)))
        rows.append([index] + [m[0] for m in mats] + [m[1] for m in mats])
    return header, rows


def level_table(spec, slots, start, key_cols):
    rows = []
    for slot in slots:
        if slot in spec:
            first, last, value, price = spec[slot]
            assert first == start[slot], f"slot {slot} must start at its catalogue level"
            for level in range(first, last + 1):
                p = 0 if level == last else int(price(level))
                rows.append([slot, level, round(float(value(level)), 4), p])
        else:  # no stat behind this slot: one row at its starting level, already at the top
            rows.append([slot, start[slot], 0.0, 0])
    return key_cols, rows


def table_fight_content():
    return level_table(FIGHT_ROWS, range(1, 13), FIGHT_START, ["SlotNumber", "SlotLevel", "value", "UpgradePrice"])


def table_ally_content():
    return level_table(ALLY_ROWS, range(1, 13), ALLY_START, ["SlotNumber", "SlotLevel", "value", "UpgradePrice"])


def table_item_content():
    return level_table(ITEM_ROWS, range(1, 21), ITEM_START, ["ItemNumber", "ItemLevel", "ItemValue", "UpgradePrice"])


def table_stage():
    header = ["StageNumber", "RewardType", "RewardCount", "StageRewardAccept", "Lock", "ClearCount",
              "GameRewardCount", "StageElementType", "StageMode"]
    rows = []
    for s in range(1, STAGE_COUNT + 1):
        rtype, rcount = stage_reward(s)
        rows.append([s, rtype, rcount, 0, 0 if s == 1 else 1, 0, 1 + (s - 1) // 20, stage_element(s), stage_mode(s)])
    return header, rows


def table_stage_info():
    header = ["StageNumber", "WaveCount", "WaitTime", "ElementType", "EnemyType"]
    rows = []
    for s in range(1, STAGE_COUNT + 1):
        for w in waves_of(s):
            for wait, element, kind in spawn_rows(s, w):
                rows.append([s, w, wait, element, kind])
    return header, rows


def table_enemy():
    header = ["EnemyNumber", "EnemyLevel", "SlotName", "WalkSpeed", "Scale", "AttackDistance", "AtkPercent", "HpPercent"]
    rows = []
    for n, (name, walk, scale, reach, atk, hp) in enumerate(ENEMIES, start=1):
        rows.append([n, 1 + (n - 1) // 6, name, walk, scale, reach, atk, hp])
    return header, rows


def enemy_info_waves(stage):
    waves = waves_of(stage)
    if stage == 1:  # the battle tutorial's third core is wave 4 of stage 1
        waves = waves + [4]
    return waves


def wave_factor(stage, wave):
    """A wave's strength on its stage's: waves 2 to 4 of stages 8 to 14 (where the bases start
    lobbing) climb 3 % a stage more, the last stretch where a player who never upgrades is stopped;
    from stage 15 the waves after the first (KNEE_LATER_WAVES), Wind waves and the waves before a
    stage boss are lighter (WIND_WAVE_FACTOR, BOSS_STAGE_WAVE_FACTOR)."""
    f = 1.0
    if 8 <= stage <= STRENGTH_KNEE and 1 < wave < 5:
        f *= 1.0 + 0.03 * (stage - 7)
    if stage > STRENGTH_KNEE and 1 < wave < 5:
        f *= KNEE_LATER_WAVES
    if wave_is_wind(stage, wave):
        f *= WIND_WAVE_FACTOR * weak_share(stage) / weak_share(1)
    if is_boss_stage(stage) and stage > STRENGTH_KNEE and wave < 5:
        f *= BOSS_STAGE_WAVE_FACTOR
    return f


def wave_is_wind(stage, wave):
    """Whether the enemies of that wave are Wind, from stage 15 on (WIND_WAVE_FACTOR)."""
    if stage <= STRENGTH_KNEE or wave not in waves_of(stage):
        return False
    return spawn_rows(stage, wave)[0][1] == WIND


def table_enemy_info():
    header = ["StageNumber", "WaveNumber", "Atk", "Hp", "CoinReward"]
    rows = []
    first_wave_hp = 0  # a stage's first wave is never weaker than the stage before's
    for s in range(1, STAGE_COUNT + 1):
        strength = stage_strength(s)
        for w in enemy_info_waves(s):
            wave_strength = strength * wave_factor(s, w)
            atk = max(1, round(wave_strength * ENEMY_ATK_SHARE * WAVE_ATK[w]))
            hp = max(1, round(wave_strength * WAVE_HP[w]))
            if w == 1:
                hp = first_wave_hp = max(hp, first_wave_hp)
            rows.append([s, w, atk, hp, enemy_coins(s, w)])
    return header, rows


def skin_rows():
    return [(10001 + c, p) for c in range(len(COSTUMES)) for p in range(3)]


DEFAULT_PART_NAMES = [("Hair", "머리"), ("Face", "얼굴"), ("Outfit", "옷")]


def skin_name(number, part):
    set_en, set_ko = COSTUMES[number - 10001]
    part_en, part_ko = DEFAULT_PART_NAMES[part] if number == 10001 else SKIN_PARTS[part][1:]
    return f"{set_en} {part_en}", f"{set_ko} {part_ko}"


def table_skin_info():
    header = ["SkinNumber", "SkinPart", "SkinName", "TranslatorIndex", "SkinDescription", "SkinValue",
              "PurchasingType", "Price", "Equiped", "Have"]
    rows = []
    for i, (number, part) in enumerate(skin_rows()):
        k = number - 10001
        if k == 0:  # the default look: worn and owned, never sold
            value, ptype, price, worn, have = 0, USE_DIA, 0.0, 1, 1
        else:
            value = k * (2 if part == 2 else 1)
            if k % 2:
                ptype, price = USE_DIA, float(200 * k)
            else:
                ptype, price = USE_ADS, float(2 + k // 2)
            worn, have = 0, 0
        name = skin_name(number, part)[0]
        rows.append([number, part, name, SKIN_NAME_ID + i, f"Attack +{value}% while owned", value, ptype, price, worn, have])
    return header, rows


def table_skin_content():
    return ["SkinNumber", "SkinPart"], [[n, p] for n, p in skin_rows()]


def table_pet():
    header = ["Index", "Level", "PetDmg", "PetName", "TranslatorIndex", "PetCardCount", "Equip", "Lock",
              "petGrade", "elementType", "SuccessPercnet"]
    rows = []
    for i, (en, _) in enumerate(PETS):
        first = i == 0  # a new game owns one card of the first pet, equipped
        rows.append([i + 1, 1, PET_DAMAGE_PER_CARD[i], en, PET_NAME_ID + i, 1 if first else 0,
                     1 if first else 0, 0 if first else 1, i, i, 100])
    return header, rows


def table_boss():
    header = ["Index", "bossName", "translateName", "AttackDmg", "Hp", "WalkSpeed", "Scale", "AttackDistance",
              "rewardCount_Dia", "rewardCount_Soul", "waitTime", "Lock"]
    rows = []
    for i, (stage, count, walk, scale, reach, share) in enumerate(BOSSES):
        strength = stage_strength(stage)
        hp = float(round(strength * BOSS_HP_WAVES / count))
        atk = float(round(strength * ENEMY_ATK_SHARE * BOSS_ATK_BLOWS * share / count))
        rows.append([i, BOSS_NAMES[i][0], BOSS_NAME_ID + i, atk, hp, walk, scale, reach,
                     10 + 10 * i, 2 + 2 * i, 600 + 300 * i, 0 if i == 0 else 1])
    return header, rows


def table_artifacts():
    return ["Index", "Count"], [[i, 0] for i in range(1, 11)]


def table_event_reward():
    # Coupons mark elements 1 to 3; element 0 and 4 are spare.
    return ["Index", "RewardAccept"], [[i, 0] for i in range(5)]


def table_arrow_hyper_upgrade():
    return ["Index", "Level"], [[i, 0] for i in range(1, ARROW_LEVELS + 1)]


def table_skill_upgrade():
    return ["Index", "Level"], [[i, 0] for i in range(6)]


def table_bow_content():
    # The game holds this table but reads none of its rows.
    return ["SlotNumber", "BowLevel", "AddDmgPercent", "BowDmg", "attribute", "MaxCount", "UpgradePrice"], []


TABLES = [
    ("Xls_Language", table_language),
    ("Xls_Arrow", table_arrow),
    ("Xls_AllyContent", table_ally_content),
    ("Xls_Bow", table_bow),
    ("Xls_BowCombination", table_bow_combination),
    ("Xls_FightStatContent", table_fight_content),
    ("Xls_ItemContent", table_item_content),
    ("Xls_Stage", table_stage),
    ("Xls_StageInfo", table_stage_info),
    ("Xls_Enemy", table_enemy),
    ("Xls_EnemyInfo", table_enemy_info),
    ("Xls_SkinInfo", table_skin_info),
    ("Xls_BossMonster", table_boss),
    ("Xls_SkinContent", table_skin_content),
    ("Xls_Pet", table_pet),
    ("Xls_Artifacts", table_artifacts),
    ("Xls_EventReward", table_event_reward),
    ("Xls_ArrowHyperUpgrade", table_arrow_hyper_upgrade),
    ("Xls_SkillUpgrade", table_skill_upgrade),
    ("Xls_BowContent", table_bow_content),
]

# =====================================================================================
# Sprite manifest: the names the records compute, per packaged folder
# =====================================================================================


def sprite_manifest():
    out = []
    for level in range(1, ARROW_LEVELS + 1):
        sheet, pos = (0, level) if level <= 16 else (1, level - 16)
        out.append(("ArrowImage", f"Arrows{sheet}_{pos - 1}"))
    for index in range(1, GRADES * 6 + 1):
        out.append(("BowImage", f"WeaponBow0_{index - 1}"))
    for n in range(13):  # skill buttons 0 to 11; element icons are 6 + element (6 to 12)
        out.append(("BowImage", f"qqqSkillBtns_{n}"))
    for index in range(1, len(PETS) + 1):
        out.append(("PetImage", f"pet_{index - 1}"))
    # The allies' pictures: bow index n above 6, else n + 6 (6 for a blank bow, up to the last index).
    for n in range(6, GRADES * 6 + 1):
        out.append(("PetImage", str(n)))
    for index in range(len(BOSSES)):
        out.append(("BossImage", f"EnemyBosses_{index}"))
    for slot in range(1, 13):
        out.append(("SlotImage", f"qqqUIs05_{slot + 5}"))
    for number, part in skin_rows():
        out.append(("SkinImage", f"{SKIN_PARTS[part][0]}0_{number - 10001}"))
    for number, part in skin_rows():
        pieces = {0: [0], 1: [1], 2: list(range(2, 11))}[part]
        for i in pieces:
            out.append(("SkinImage", f"costume_{number}_{i}"))
    for m in range(1, 6):
        for layer in range(3):
            out.append(("MapImage", f"map0{m}_{layer}"))
    return ["folder", "name"], [list(r) for r in out]

# =====================================================================================
# Writing
# =====================================================================================


def cell(v):
    if isinstance(v, bool):
        raise TypeError("booleans are written as 0 or 1")
    if isinstance(v, float):
        if not math.isfinite(v):
            raise ValueError(v)
        text = f"{v:.4f}".rstrip("0").rstrip(".")
        return "0" if text in ("", "-0") else text
    return str(v)


def render(header, rows):
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\r\n", quoting=csv.QUOTE_MINIMAL)
    w.writerow(header)
    for r in rows:
        assert len(r) == len(header), (header, r)
        w.writerow([cell(v) for v in r])
    return buf.getvalue().encode("utf-8")


def outputs():
    files = {}
    for name, build in TABLES:
        header, rows = build()
        files[os.path.join(TABLES_DIR, name + ".csv")] = render(header, rows)
    header, rows = sprite_manifest()
    files[MANIFEST_PATH] = render(header, rows)
    return files


def check_texts():
    ids = [r[0] for r in table_language()[1]]
    dup = sorted({i for i in ids if ids.count(i) > 1})
    if dup:
        raise SystemExit(f"duplicate text ids: {dup}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    check_texts()
    stale = []
    for path, data in outputs().items():
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if args.check:
            stale.append(os.path.relpath(path, ROOT))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run python3 tools/gen_tables.py):", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
