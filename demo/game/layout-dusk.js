// Made by tools/artgen from the same drawing as the program's templates; do not edit.
// Boxes are [left, top, width, height] in page pixels.
var LAYOUT = {
  page: {width: 848, height: 600},
  fonts: {
    "2013": {use: "rank label", lineHeight: 10, space: 4, glyphs: {
      "0": {file: "sprites/font2013-48.png", width: 7},
      "1": {file: "sprites/font2013-49.png", width: 5},
      "2": {file: "sprites/font2013-50.png", width: 7},
      "3": {file: "sprites/font2013-51.png", width: 7},
      "4": {file: "sprites/font2013-52.png", width: 7},
      "5": {file: "sprites/font2013-53.png", width: 7},
      "6": {file: "sprites/font2013-54.png", width: 7},
      "7": {file: "sprites/font2013-55.png", width: 7},
      "8": {file: "sprites/font2013-56.png", width: 7},
      "9": {file: "sprites/font2013-57.png", width: 7},
      "R": {file: "sprites/font2013-82.png", width: 8},
      "a": {file: "sprites/font2013-97.png", width: 7},
      "n": {file: "sprites/font2013-110.png", width: 7},
      "k": {file: "sprites/font2013-107.png", width: 7},
      "r": {file: "sprites/font2013-114.png", width: 6},
    }},
    "2001": {use: "tokens", lineHeight: 11, space: 3, glyphs: {
      "0": {file: "sprites/font2001-48.png", width: 9},
      "1": {file: "sprites/font2001-49.png", width: 6},
      "2": {file: "sprites/font2001-50.png", width: 8},
      "3": {file: "sprites/font2001-51.png", width: 8},
      "4": {file: "sprites/font2001-52.png", width: 9},
      "5": {file: "sprites/font2001-53.png", width: 8},
      "6": {file: "sprites/font2001-54.png", width: 8},
      "7": {file: "sprites/font2001-55.png", width: 8},
      "8": {file: "sprites/font2001-56.png", width: 8},
      "9": {file: "sprites/font2001-57.png", width: 8},
    }},
    "2004": {use: "bet", lineHeight: 17, space: 3, glyphs: {
      "0": {file: "sprites/font2004-48.png", width: 7},
      "1": {file: "sprites/font2004-49.png", width: 5},
      "2": {file: "sprites/font2004-50.png", width: 7},
      "3": {file: "sprites/font2004-51.png", width: 7},
      "4": {file: "sprites/font2004-52.png", width: 7},
      "5": {file: "sprites/font2004-53.png", width: 7},
      "6": {file: "sprites/font2004-54.png", width: 7},
      "7": {file: "sprites/font2004-55.png", width: 7},
      "8": {file: "sprites/font2004-56.png", width: 7},
      "9": {file: "sprites/font2004-57.png", width: 7},
    }},
    "2005": {use: "coins", lineHeight: 18, space: 3, glyphs: {
      "0": {file: "sprites/font2005-48.png", width: 7},
      "1": {file: "sprites/font2005-49.png", width: 5},
      "2": {file: "sprites/font2005-50.png", width: 7},
      "3": {file: "sprites/font2005-51.png", width: 7},
      "4": {file: "sprites/font2005-52.png", width: 7},
      "5": {file: "sprites/font2005-53.png", width: 7},
      "6": {file: "sprites/font2005-54.png", width: 7},
      "7": {file: "sprites/font2005-55.png", width: 7},
      "8": {file: "sprites/font2005-56.png", width: 7},
      "9": {file: "sprites/font2005-57.png", width: 7},
    }},
  },
  screens: {
    "1": {
      title: "the welcome panel", origin: [240, 150],
      backdrop: "sprites-dusk/s1.png",
      elements: [
        {name: "play", box: [367, 296, 128, 28], hit: [367, 296, 128, 28], looks: {normal: "sprites-dusk/s1-play-normal.png", }},
      ],
      fields: [
      ],
      slots: [
      ],
    },
    "2": {
      title: "collect the treasure", origin: [300, 25],
      backdrop: "sprites-dusk/s2.png",
      elements: [
        {name: "orb", box: [290, 15, 21, 21], hit: null, looks: {normal: "sprites-dusk/s2-orb-normal.png", }},
        {name: "flag", box: [161, 104, 37, 39], hit: null, looks: {normal: "sprites-dusk/s2-flag-normal.png", }},
        {name: "next", box: [263, 542, 70, 48], hit: [263, 542, 70, 48], looks: {normal: "sprites-dusk/s2-next-normal.png", hover: "sprites-dusk/s2-next-hover.png", pressed: "sprites-dusk/s2-next-pressed.png", }},
      ],
      fields: [
      ],
      slots: [
        {name: "treasure", clickable: true,
         centres: [[290, 108], [348, 108], [406, 108], [464, 108], [522, 108], [580, 108], [290, 154], [348, 154], [406, 154], [464, 154], [522, 154], [580, 154], [290, 200], [348, 200], [406, 200], [464, 200], [522, 200], [580, 200]],
         kinds: {pearl: {file: "sprites-dusk/s2-treasure-pearl.png", width: 24, height: 24}, ball: {file: "sprites-dusk/s2-treasure-ball.png", width: 25, height: 25}, crown: {file: "sprites-dusk/s2-treasure-crown.png", width: 25, height: 25}, }},
      ],
    },
    "3": {
      title: "the free coin refill", origin: [200, 70],
      backdrop: "sprites-dusk/s3.png",
      elements: [
        {name: "swirl", box: [190, 60, 21, 21], hit: null, looks: {normal: "sprites-dusk/s3-swirl-normal.png", }},
        {name: "bucket", box: [320, 110, 181, 223], hit: null, looks: {empty: "sprites-dusk/s3-bucket-empty.png", full: "sprites-dusk/s3-bucket-full.png", }},
        {name: "fill", box: [341, 361, 112, 25], hit: [336, 361, 117, 25], looks: {normal: "sprites-dusk/s3-fill-normal.png", hover: "sprites-dusk/s3-fill-hover.png", pressed: "sprites-dusk/s3-fill-pressed.png", }},
        {name: "collect", box: [435, 417, 171, 30], hit: [435, 417, 171, 30], looks: {normal: "sprites-dusk/s3-collect-normal.png", hover: "sprites-dusk/s3-collect-hover.png", pressed: "sprites-dusk/s3-collect-pressed.png", }},
      ],
      fields: [
      ],
      slots: [
      ],
    },
    "4": {
      title: "pick one of four chests", origin: [90, 140],
      backdrop: "sprites-dusk/s4.png",
      elements: [
        {name: "chest1", box: [146, 308, 65, 57], hit: [146, 308, 65, 57], looks: {normal: "sprites-dusk/s4-chest1-normal.png", hover: "sprites-dusk/s4-chest1-hover.png", pressed: "sprites-dusk/s4-chest1-normal.png", }},
        {name: "chest2", box: [306, 218, 65, 57], hit: [306, 218, 65, 57], looks: {normal: "sprites-dusk/s4-chest2-normal.png", hover: "sprites-dusk/s4-chest2-hover.png", pressed: "sprites-dusk/s4-chest2-normal.png", }},
        {name: "chest3", box: [485, 209, 65, 57], hit: [485, 209, 65, 57], looks: {normal: "sprites-dusk/s4-chest3-normal.png", hover: "sprites-dusk/s4-chest3-hover.png", pressed: "sprites-dusk/s4-chest3-normal.png", }},
        {name: "chest4", box: [634, 311, 65, 57], hit: [634, 311, 65, 57], looks: {normal: "sprites-dusk/s4-chest4-normal.png", hover: "sprites-dusk/s4-chest4-hover.png", pressed: "sprites-dusk/s4-chest4-normal.png", }},
      ],
      fields: [
      ],
      slots: [
      ],
    },
    "5": {
      title: "collect the tickets", origin: [190, 250],
      backdrop: "sprites-dusk/s5.png",
      elements: [
      ],
      fields: [
      ],
      slots: [
        {name: "tickets", clickable: true,
         centres: [[234, 190], [293, 190], [352, 190], [411, 190], [470, 190], [529, 190], [588, 190], [234, 236], [293, 236], [352, 236], [411, 236], [470, 236], [529, 236], [588, 236], [234, 282], [293, 282], [352, 282], [411, 282], [470, 282], [529, 282], [588, 282]],
         kinds: {ticket: {file: "sprites-dusk/s5-tickets-ticket.png", width: 35, height: 23}, stub: {file: "sprites-dusk/s5-tickets-stub.png", width: 27, height: 17}, }},
      ],
    },
    "6": {
      title: "collect the gems", origin: [200, 170],
      backdrop: "sprites-dusk/s6.png",
      elements: [
      ],
      fields: [
      ],
      slots: [
        {name: "gems", clickable: true,
         centres: [[275, 150], [340, 150], [405, 150], [470, 150], [535, 150], [275, 202], [340, 202], [405, 202], [470, 202], [535, 202], [275, 254], [340, 254], [405, 254], [470, 254], [535, 254], [275, 306], [340, 306], [405, 306], [470, 306], [535, 306], [275, 358], [340, 358], [405, 358], [470, 358], [535, 358]],
         kinds: {gem: {file: "sprites-dusk/s6-gems-gem.png", width: 27, height: 27}, }},
      ],
    },
    "7": {
      title: "the slot machine", origin: [150, 28],
      backdrop: "sprites-dusk/s7.png",
      elements: [
        {name: "emblem", box: [140, 18, 21, 21], hit: null, looks: {swirl: "sprites-dusk/s7-emblem-swirl.png", plate: "sprites-dusk/s7-emblem-plate.png", }},
        {name: "refill", box: [100, 513, 51, 52], hit: [100, 513, 51, 52], looks: {normal: "sprites-dusk/s7-refill-normal.png", }},
        {name: "lowstakes", box: [420, 338, 133, 62], hit: [420, 338, 133, 62], looks: {normal: "sprites-dusk/s7-lowstakes-normal.png", hover: "sprites-dusk/s7-lowstakes-hover.png", pressed: "sprites-dusk/s7-lowstakes-normal.png", }},
        {name: "lamp", box: [577, 439, 63, 28], hit: null, looks: {off: "sprites-dusk/s7-lamp-off.png", free: "sprites-dusk/s7-lamp-free.png", bonus: "sprites-dusk/s7-lamp-bonus.png", }},
        {name: "plus", box: [413, 542, 14, 13], hit: [413, 542, 14, 13], looks: {normal: "sprites-dusk/s7-plus-normal.png", hover: "sprites-dusk/s7-plus-hover.png", pressed: "sprites-dusk/s7-plus-pressed.png", disabled: "sprites-dusk/s7-plus-disabled.png", }},
        {name: "minus", box: [413, 558, 14, 10], hit: [413, 558, 14, 10], looks: {normal: "sprites-dusk/s7-minus-normal.png", hover: "sprites-dusk/s7-minus-hover.png", pressed: "sprites-dusk/s7-minus-pressed.png", disabled: "sprites-dusk/s7-minus-disabled.png", }},
        {name: "spin", box: [450, 537, 75, 47], hit: [450, 537, 75, 47], looks: {normal: "sprites-dusk/s7-spin-normal.png", hover: "sprites-dusk/s7-spin-hover.png", pressed: "sprites-dusk/s7-spin-pressed.png", disabled: "sprites-dusk/s7-spin-disabled.png", }},
      ],
      fields: [
        {name: "coins", font: 2005, at: [263, 546], box: [256, 539, 72, 33]},
        {name: "bet", font: 2004, at: [361, 546], box: [355, 539, 47, 32]},
        {name: "win", font: 2005, at: [569, 546], box: [565, 539, 81, 33]},
        {name: "tokens", font: 2001, at: [253, 226], box: [247, 216, 143, 32]},
      ],
      slots: [
        {name: "reels", clickable: false,
         centres: [[442, 110], [515, 110], [588, 110], [661, 110], [734, 110], [442, 196], [515, 196], [588, 196], [661, 196], [734, 196], [442, 282], [515, 282], [588, 282], [661, 282], [734, 282]],
         kinds: {cherry: {file: "sprites-dusk/s7-reels-cherry.png", width: 50, height: 50}, bell: {file: "sprites-dusk/s7-reels-bell.png", width: 50, height: 50}, seven: {file: "sprites-dusk/s7-reels-seven.png", width: 50, height: 50}, bar: {file: "sprites-dusk/s7-reels-bar.png", width: 50, height: 50}, star: {file: "sprites-dusk/s7-reels-star.png", width: 50, height: 50}, chest: {file: "sprites-dusk/s7-reels-chest.png", width: 50, height: 50}, }},
      ],
    },
    "8": {
      title: "play again", origin: [150, 28],
      backdrop: "sprites-dusk/s7.png",
      elements: [
        {name: "playagain", box: [147, 15, 160, 30], hit: [147, 15, 160, 30], looks: {normal: "sprites-dusk/s8-playagain-normal.png", hover: "sprites-dusk/s8-playagain-hover.png", pressed: "sprites-dusk/s8-playagain-pressed.png", }},
        {name: "lamp", box: [577, 439, 63, 28], hit: null, looks: {off: "sprites-dusk/s7-lamp-off.png", free: "sprites-dusk/s7-lamp-free.png", bonus: "sprites-dusk/s7-lamp-bonus.png", }},
        {name: "plus", box: [413, 542, 14, 13], hit: [413, 542, 14, 13], looks: {normal: "sprites-dusk/s7-plus-normal.png", hover: "sprites-dusk/s7-plus-hover.png", pressed: "sprites-dusk/s7-plus-pressed.png", disabled: "sprites-dusk/s7-plus-disabled.png", }},
        {name: "minus", box: [413, 558, 14, 10], hit: [413, 558, 14, 10], looks: {normal: "sprites-dusk/s7-minus-normal.png", hover: "sprites-dusk/s7-minus-hover.png", pressed: "sprites-dusk/s7-minus-pressed.png", disabled: "sprites-dusk/s7-minus-disabled.png", }},
        {name: "spin", box: [450, 537, 75, 47], hit: [450, 537, 75, 47], looks: {normal: "sprites-dusk/s7-spin-normal.png", hover: "sprites-dusk/s7-spin-hover.png", pressed: "sprites-dusk/s7-spin-pressed.png", disabled: "sprites-dusk/s7-spin-disabled.png", }},
      ],
      fields: [
        {name: "coins", font: 2005, at: [263, 546], box: [256, 539, 72, 33]},
        {name: "bet", font: 2004, at: [361, 546], box: [355, 539, 47, 32]},
        {name: "win", font: 2005, at: [569, 546], box: [565, 539, 81, 33]},
        {name: "tokens", font: 2001, at: [253, 226], box: [247, 216, 143, 32]},
      ],
      slots: [
        {name: "reels", clickable: false,
         centres: [[442, 110], [515, 110], [588, 110], [661, 110], [734, 110], [442, 196], [515, 196], [588, 196], [661, 196], [734, 196], [442, 282], [515, 282], [588, 282], [661, 282], [734, 282]],
         kinds: {cherry: {file: "sprites-dusk/s7-reels-cherry.png", width: 50, height: 50}, bell: {file: "sprites-dusk/s7-reels-bell.png", width: 50, height: 50}, seven: {file: "sprites-dusk/s7-reels-seven.png", width: 50, height: 50}, bar: {file: "sprites-dusk/s7-reels-bar.png", width: 50, height: 50}, star: {file: "sprites-dusk/s7-reels-star.png", width: 50, height: 50}, chest: {file: "sprites-dusk/s7-reels-chest.png", width: 50, height: 50}, }},
      ],
    },
    "9": {
      title: "the casino's front door", origin: [360, 230],
      backdrop: "sprites-dusk/s9.png",
      elements: [
        {name: "awning", box: [348, 194, 173, 49], hit: null, looks: {plain: "sprites-dusk/s9-awning-plain.png", lit: "sprites-dusk/s9-awning-lit.png", }},
        {name: "enter", box: [351, 301, 116, 40], hit: [351, 301, 116, 40], looks: {normal: "sprites-dusk/s9-enter-normal.png", hover: "sprites-dusk/s9-enter-hover.png", pressed: "sprites-dusk/s9-enter-pressed.png", }},
      ],
      fields: [
      ],
      slots: [
      ],
    },
    "10": {
      title: "the player's rank", origin: [440, 320],
      backdrop: "sprites-dusk/s10.png",
      elements: [
        {name: "player", box: [132, 53, 62, 16], hit: null, looks: {normal: "sprites-dusk/s10-player-normal.png", }},
        {name: "ribbon", box: [254, 51, 70, 20], hit: null, looks: {normal: "sprites-dusk/s10-ribbon-normal.png", }},
        {name: "ok", box: [434, 307, 87, 27], hit: [434, 307, 87, 27], looks: {normal: "sprites-dusk/s10-ok-normal.png", hover: "sprites-dusk/s10-ok-hover.png", pressed: "sprites-dusk/s10-ok-pressed.png", }},
      ],
      fields: [
        {name: "rankA", font: 2013, at: [259, 56], box: [256, 53, 62, 16]},
        {name: "rankB", font: 2013, at: [135, 56], box: [132, 53, 62, 16]},
      ],
      slots: [
      ],
    },
  },
};
