"""SVG building kit for the studio pictures: the shell kit's shapes, shared so both picture
families keep one look.

Every shape gets a 3-4 px outline in a darker shade of its own fill and one soft
top highlight; shadows are darker offset copies, never feDropShadow (librsvg 2.54
renders a feDropShadow group empty).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from svgkit import *  # noqa: E402,F401,F403
from svgkit import _hex, _rgb  # noqa: E402,F401
