"""Writes the hint hands: fx/hint (a finger pointing down: taps and drags) and fx/hand_rub (rubbing to and fro).
Run from the repository root."""
HAND = '''<rect x="82" y="120" width="36" height="96" rx="18" fill="#FFD9C2"/>
    <path d="M60 196 q0 -16 16 -16 h52 q20 0 24 20 l6 44 q4 36 -30 36 h-44 q-24 0 -24 -30z" fill="#FFD9C2"/>
    <path d="M60 214 q-16 -4 -22 8 q-6 14 10 24 l14 8" fill="#FFD9C2"/>
    <path d="M118 200 v22 M138 202 v20" fill="none"/>
    <path d="M90 140 q10 -6 20 0" fill="none" stroke="#F2B8A0" stroke-width="6"/>'''
def hand(tx, ty, s):
    # the hand of the kitchen's rubbing hint, turned to point down, its fingertip at (tx, ty)
    return (f'<g transform="translate({tx - 100 * s:.1f} {ty + 120 * s:.1f}) scale({s} {-s})" stroke="#5B3A29" '
            f'stroke-width="6" stroke-linejoin="round" stroke-linecap="round">\n    {HAND}\n  </g>')
ARROW_R = 'M0 -14 h26 v-14 q0 -8 8 -3 l34 25 q6 5 0 10 l-34 25 q-8 5 -8 -3 v-14 h-26 q-8 0 -8 -8 v-10 q0 -8 8 -8z'
tap = f'''<svg xmlns="http://www.w3.org/2000/svg" width="140" height="170" viewBox="0 0 140 170">
  <!-- hint marker: a hand whose finger points at the next thing to touch, 1.4 x 1.7 units; the fingertip is at the
       bottom. Bobbed for a tap, moved along the path for a drag (turned upside down when the drag goes up) -->
  <g fill="none" stroke="#FFB43C" stroke-width="7" stroke-linecap="round">
    <path d="M40 150 q-8 -6 -10 -16"/><path d="M100 150 q8 -6 10 -16"/><path d="M52 164 q18 8 36 0"/>
  </g>
  {hand(70, 150, 0.85)}
</svg>
'''
rub = f'''<svg xmlns="http://www.w3.org/2000/svg" width="260" height="200" viewBox="0 0 260 200">
  <!-- "rub here" hint: a hand with its finger down between a left and a right arrow, 2.6 x 2 units; move it to
       and fro over what is rubbed (a cream coat, the mixer, the doll's dress) -->
  <g stroke="#5B3A29" stroke-width="6" stroke-linejoin="round">
    <path d="{ARROW_R}" transform="translate(178 92)" fill="#FFD95A"/>
    <path d="{ARROW_R}" transform="translate(82 92) scale(-1 1)" fill="#FFD95A"/>
  </g>
  {hand(130, 186, 0.9)}
  <path d="M202 84 h22" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.6"/>
</svg>
'''
open('assets/art/fx/hint.svg','w').write(tap)
open('assets/art/fx/hand_rub.svg','w').write(rub)
